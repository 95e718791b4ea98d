// The body of a form posting: name=value pairs with every byte but letters and digits escaped.
#include "lib/net/form_encoding.hpp"

#include "core/words/word.hpp"
#include "core/words/word_table.hpp"

namespace sora {

// Bytes are cast to unsigned so that each byte of a double-byte character is compared and indexed
// as 128 to 255, never as a negative number.
std::string FormEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (plain) {
      encoded += c;
    } else if (byte == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      // The high half of the byte picks the first digit, the low half the second: the byte 0x26
      // gives "%26".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string FormBodyFromPairs(std::string_view pairs) {
  THash table;
  table.LoadPairs(pairs);
  std::string body;
  // Pairs come out in the table's order, with "&" only between them. An empty table gives an empty
  // body.
  for (const THashNode* word : table.AllWords()) {
    if (!body.empty()) body += '&';
    body += FormEncode(word->Name) + "=" + FormEncode(word->Value());
  }
  return body;
}

}  // namespace sora
