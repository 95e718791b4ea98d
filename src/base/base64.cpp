// Base64 of byte strings: the standard alphabet with "=" padding and no line breaks.
#include "base/base64.hpp"

#include <cstdint>

namespace sora {
namespace {

// Every group of three bytes yields four output characters, and six bits map to one alphabet
// index, so exactly 64 entries are indexed.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Room for four characters per started group of three bytes, padding included: 4 bytes reserve
  // (6 / 3) * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    // A last group of count bytes carries count + 1 sextets of data and '=' for the rest: the
    // single byte 0x4D gives group 0x4D0000, sextets 19 and 16, so "TQ==".
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') break;
    const int sextet = SextetOf(c);
    if (sextet < 0) return {};
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    bit_count += 6;
    // bit_count is below 8 before each sextet is added, so at most 13 bits matter; older bits
    // shift out of the 32-bit value and the 0xFF mask drops them.
    if (bit_count >= 8) {
      bit_count -= 8;
      out += static_cast<char>((bits >> bit_count) & 0xFF);
    }
  }
  return out;
}

}  // namespace sora
