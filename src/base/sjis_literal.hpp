// Shift-JIS string literals written in UTF-8 source: "言う"_sj.
//
// Every text inside the runtime is Shift-JIS, but the sources are UTF-8.  The
// suffix _sj converts a literal at compile time, so tables of command names
// and message texts cost nothing at run time and a character that code page
// 932 cannot hold is a compile error instead of a silent "?".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sora::sjis_literal_detail {

struct Pair {
  std::uint32_t code_point;
  std::uint16_t sjis;
};

inline constexpr Pair kTable[] = {
#include "base/sjis_literal_table.inc"
};

template <std::size_t N>
struct Utf8Text {
  char bytes[N]{};
  consteval Utf8Text(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// Decodes one UTF-8 sequence at i; advances i.
constexpr std::uint32_t DecodeAt(const char* s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  std::uint32_t cp = b0 & (0x3F >> extra);
  ++i;
  for (int k = 0; k < extra; ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// Shift-JIS code of a code point; a character outside code page 932 stops
// compilation here.
constexpr std::uint16_t Encode(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<std::uint16_t>(cp);
  if (cp >= 0xFF61 && cp <= 0xFF9F) return static_cast<std::uint16_t>(cp - 0xFF61 + 0xA1);
  std::size_t lo = 0, hi = sizeof(kTable) / sizeof(kTable[0]);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (kTable[mid].code_point < cp) lo = mid + 1; else hi = mid;
  }
  if (lo == sizeof(kTable) / sizeof(kTable[0]) || kTable[lo].code_point != cp)
    throw "character not representable in Shift-JIS";
  return kTable[lo].sjis;
}

template <std::size_t N>
constexpr std::size_t EncodedLength(const Utf8Text<N>& text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i + 1 < N;) length += Encode(DecodeAt(text.bytes, i)) > 0xFF ? 2 : 1;
  return length;
}

template <Utf8Text Text>
struct Encoded {
  static constexpr std::size_t kLength = EncodedLength(Text);
  static constexpr std::array<char, kLength + 1> kBytes = [] {
    std::array<char, kLength + 1> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < sizeof(Text.bytes);) {
      const std::uint16_t code = Encode(DecodeAt(Text.bytes, i));
      if (code > 0xFF) out[o++] = static_cast<char>(code >> 8);
      out[o++] = static_cast<char>(code & 0xFF);
    }
    return out;
  }();
};

}  // namespace sora::sjis_literal_detail

namespace sora {

template <sjis_literal_detail::Utf8Text Text>
consteval std::string_view operator""_sj() {
  using E = sjis_literal_detail::Encoded<Text>;
  return std::string_view(E::kBytes.data(), E::kLength);
}

}  // namespace sora
