// Shift-JIS character stepping.
#include "base/sjis.hpp"

#include <array>
#include <cstdint>

namespace sora {
namespace {

// 2 for a byte that leads a double-byte character, else 1.
constexpr std::array<std::uint8_t, 256> kCharLengths = [] {
  std::array<std::uint8_t, 256> lengths{};
  for (int byte = 0; byte < 256; ++byte) lengths[byte] = IsLeadByte(static_cast<unsigned char>(byte)) ? 2 : 1;
  return lengths;
}();

}  // namespace

std::size_t CountChars(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t count = 0;
  std::size_t i = 0;
  // Four characters take at most eight bytes, so while eight are left every
  // lead byte among them has its second byte.
  while (i + 8 <= size) {
    i += kCharLengths[bytes[i]];
    i += kCharLengths[bytes[i]];
    i += kCharLengths[bytes[i]];
    i += kCharLengths[bytes[i]];
    count += 4;
  }
  for (; i < size; i += CharLengthAt(text, i)) ++count;
  return count;
}

}  // namespace sora
