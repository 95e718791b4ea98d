// Scrambled text files: a length-prefixed text passed through TCipher's scramble under the file key.
#include "lib/data/scrambled_file.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "lib/data/cipher.hpp"

namespace sora {

// The length goes first as four bytes, low byte first, and the whole buffer is then scrambled
// under the file key. For example, a five-byte text is packed as 05 00 00 00 followed by those
// five bytes, before scrambling.
std::string PackScrambledText(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("text too long for a scrambled file");
  const auto length = static_cast<std::uint32_t>(text.size());
  std::string bytes;
  bytes.reserve(4 + text.size());
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((length >> shift) & 0xFF);
  bytes += text;
  TCipher cipher(std::move(bytes));
  cipher.Scramble(kScrambledFileKey);
  return cipher.TakeBytes();
}

// Reading back applies Scramble again under the same key. Bytes 3 down to 0 are then folded into
// the length, so byte 0 becomes the low byte, matching the packing order.
std::optional<std::string> UnpackScrambledText(std::string_view bytes) {
  if (bytes.empty()) return std::string();
  if (bytes.size() < 4) return std::nullopt;
  TCipher cipher{std::string(bytes)};
  cipher.Scramble(kScrambledFileKey);
  const std::string& plain = cipher.Bytes();
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(plain[static_cast<std::size_t>(i)]);
  // Any bytes past the announced length are dropped by the substr.
  if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) || length > plain.size() - 4)
    return std::nullopt;
  return plain.substr(4, length);
}

}  // namespace sora
