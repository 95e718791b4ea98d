// Japanese mail header text: encoded words in ISO-2022-JP with Base64, and splitting mailbox text.
#include "lib/net/mail_header.hpp"

#include "base/sjis.hpp"
#include "base/base64.hpp"
#include "lib/text/jis_codes.hpp"

namespace sora {
namespace {

// The prefix is kept upper-case because FindPrefix compares it against upper-cased text bytes.
constexpr std::string_view kWordPrefix = "=?ISO-2022-JP?B?";
constexpr std::string_view kWordEnd = "?=";
constexpr std::string_view kBackToRoman = "\x1B(J";

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Returns the first position at or after from where the prefix starts, comparing each text byte
// upper-cased, so a lower-case prefix also matches; npos when no full prefix fits in the rest of
// the text.
std::size_t FindPrefix(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at + kWordPrefix.size() <= text.size(); ++at) {
    std::size_t matched = 0;
    while (matched < kWordPrefix.size() && UpperAscii(text[at + matched]) == kWordPrefix[matched]) ++matched;
    if (matched == kWordPrefix.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string EncodeMailHeader(std::string_view sjis_text) {
  std::string encoded;
  std::size_t at = 0;
  while (at < sjis_text.size()) {
    // A lead byte with no byte after it cannot form a character, so it is copied alone like any
    // single-byte byte.
    if (!(IsLeadByte(sjis_text[at]) && at + 1 < sjis_text.size())) {
      encoded += sjis_text[at++];
      continue;
    }
    const std::size_t start = at;
    while (at + 1 < sjis_text.size() && IsLeadByte(sjis_text[at])) at += 2;
    const std::string jis = ConvertKanjiCode(sjis_text.substr(start, at - start), kCodeSjis, kCodeJis);
    encoded += std::string(kWordPrefix) + Base64Encode(jis) + std::string(kWordEnd);
  }
  return encoded;
}

std::string DecodeMailHeader(std::string_view text) {
  std::string joined(text);
  // Each decoded word ends in ESC ( J, so the search goes on after it: a
  // word whose bytes spell a prefix is not decoded twice.
  std::size_t from = 0;
  for (std::size_t at = FindPrefix(joined, from); at != std::string::npos; at = FindPrefix(joined, from)) {
    const std::size_t body = at + kWordPrefix.size();
    const std::size_t end = joined.find(kWordEnd, body);
    // Without a closing ?= only the prefix is removed, and the search resumes at the text that
    // followed it.
    if (end == std::string::npos) {
      joined.erase(at, kWordPrefix.size());
      from = at;
      continue;
    }
    // Each decoded word gets kBackToRoman appended, so the bytes after it follow an escape back to
    // the single-byte Roman set, whatever shift the word's own bytes left open.
    const std::string bytes = Base64Decode(std::string_view(joined).substr(body, end - body)) + std::string(kBackToRoman);
    joined.replace(at, end + kWordEnd.size() - at, bytes);
    from = at + bytes.size();
  }
  std::string sjis = ConvertKanjiCode(joined, DetectKanjiCode(joined), kCodeSjis);
  // Keeps the longest prefix made of two-byte characters and TAB, LF, CR or printable ASCII; for
  // "ab", then byte 0x07, then "cd", keep stops at 2 and the result is "ab".
  std::size_t keep = 0;
  while (keep < sjis.size()) {
    const auto byte = static_cast<unsigned char>(sjis[keep]);
    if (IsLeadByte(byte) && keep + 1 < sjis.size()) {
      keep += 2;
    } else if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte <= 0x7E)) {
      ++keep;
    } else {
      break;
    }
  }
  sjis.resize(keep);
  return sjis;
}

std::string TakeMailboxMessage(std::string_view text, std::string& rest) {
  std::string message;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::size_t line_end = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(at, line_end - at);
    message.append(line).append("\r\n");
    // A last line without CR LF still had one appended above, and at jumps to the end of the text
    // so the loop stops.
    at = end == std::string_view::npos ? text.size() : end + 2;
    if (line == ".") {
      rest = text.substr(at);
      return message;
    }
  }
  rest.clear();
  return message;
}

}  // namespace sora
