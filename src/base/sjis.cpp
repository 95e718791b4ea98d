// Shift-JIS character stepping.
#include "base/sjis.hpp"

#include <array>
#include <cstdint>

namespace sora {
namespace {

// 1 for a byte that leads a double-byte character.
constexpr std::array<std::uint8_t, 256> kLeads = [] {
  std::array<std::uint8_t, 256> leads{};
  for (int byte = 0; byte < 256; ++byte) leads[byte] = IsLeadByte(static_cast<unsigned char>(byte)) ? 1 : 0;
  return leads;
}();

}  // namespace

std::size_t CountChars(std::string_view text) {
  // Byte by byte: a byte starts a character unless it is the second byte of
  // one.  Each step depends on the one before only through that one bit, so
  // the loop neither waits on the load of the next byte to know where it is
  // nor branches on the text.
  std::size_t count = 0;
  unsigned second = 0;
  for (const char c : text) {
    const unsigned starts = second ^ 1u;
    count += starts;
    second = starts & kLeads[static_cast<unsigned char>(c)];
  }
  return count;
}

}  // namespace sora
