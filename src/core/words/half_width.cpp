// The half-width map used by source preparation and by commands that fold their input.
#include "core/words/half_width.hpp"

#include <array>
#include <cstdint>

#include "base/sjis.hpp"

namespace sora {
namespace {

// One symbol as its two-byte code, lead byte high and trail byte low, with its replacement text;
// GetTables files each entry under lead81 by the low byte alone, so every code here must have lead
// byte 0x81.
struct MapEntry {
  std::uint16_t code;
  const char* replacement;
};

// Symbols and punctuation (Shift-JIS code, replacement).
constexpr MapEntry kSymbols[] = {
    {0x8149, "!"},  {0x8168, "\""}, {0x8194, "#"},  {0x8190, "$"},  {0x8193, "%"},  {0x8195, "&"},
    {0x8166, "'"},  {0x81A6, "'"},  {0x8169, "("},  {0x816A, ")"},  {0x8181, "="},  {0x817C, "-"},
    {0x814F, "^"},  {0x8160, "~"},  {0x818F, "\\"}, {0x8162, "|"},  {0x816F, "{"},  {0x8170, "}"},
    {0x8165, "`"},  {0x8146, ":"},  {0x8196, "*"},  {0x817E, "*"},  {0x8148, "?"},  {0x8151, "_"},
    {0x8183, "<"},  {0x8184, ">"},  {0x8182, "<>"}, {0x8185, "<="}, {0x8186, ">="}, {0x8143, ","},
    {0x8144, "."},  {0x8140, " "},  {0x8141, ","},  {0x8142, ";"},  {0x8175, "\""}, {0x8176, "\""},
    {0x8177, "`"},  {0x8178, "`"},  {0x8197, "@"},  {0x8147, ";"},  {0x817B, "+"},  {0x815E, "/"},
    {0x8180, "/"},
};

// Replacement texts indexed by trail byte for lead bytes 0x81 and 0x82.
struct Tables {
  // An empty view at a trail byte means no replacement, and ToHalf then returns the character
  // unchanged.
  std::array<std::string_view, 256> lead81{};
  std::array<std::string_view, 256> lead82{};
};

// The tables are built on the first call, as a function-local static, and reused after that. For
// example, 0x8149 becomes lead81[0x49] = "!", and 0x8252 becomes lead82[0x4F + 3] = "3".
const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    for (const MapEntry& e : kSymbols) t.lead81[e.code & 0xFF] = e.replacement;
    // Full-width digits 0x824F.., capitals 0x8260.., small letters 0x8281..
    static constexpr std::string_view kAscii = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (unsigned k = 0; k < 10; ++k) t.lead82[0x4F + k] = kAscii.substr(k, 1);
    for (unsigned k = 0; k < 26; ++k) t.lead82[0x60 + k] = kAscii.substr(10 + k, 1);
    for (unsigned k = 0; k < 26; ++k) t.lead82[0x81 + k] = kAscii.substr(36 + k, 1);
    return t;
  }();
  return tables;
}

}  // namespace

// Two single bytes become a double quote, and every other single byte passes through. A two-byte
// character is looked up by its lead and trail byte, and any other length comes back as given. The
// result views either character or static text, so character must outlive it.
std::string_view TConvToHalf::ToHalf(std::string_view character) {
  if (character.size() == 1) {
    const auto byte = static_cast<unsigned char>(character[0]);
    if (byte == 0xA2 || byte == 0xA3) return "\"";
    return character;
  }
  if (character.size() != 2) return character;
  const auto lead = static_cast<unsigned char>(character[0]);
  const auto trail = static_cast<unsigned char>(character[1]);
  const Tables& tables = GetTables();
  std::string_view mapped;
  if (lead == 0x81) mapped = tables.lead81[trail];
  else if (lead == 0x82) mapped = tables.lead82[trail];
  return mapped.empty() ? character : mapped;
}

// CharLengthAt sets each step, so a trail byte is never mapped on its own. One character can grow
// (0x8182 gives "<>"), so the reserve is only a first guess.
std::string TConvToHalf::ToHalfText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    out += ToHalf(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace sora
