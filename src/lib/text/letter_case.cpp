// Letter case of Shift-JIS text.
#include "lib/text/letter_case.hpp"

#include <cstdint>

#include "base/sjis.hpp"

namespace sora {
namespace {

// A block of capitals and the block of their small letters.  Cyrillic small
// letters straddle 0x847F, which is no character, so they are two blocks.
struct CaseBlock {
  std::uint16_t upper;
  std::uint16_t lower;
  std::uint16_t count;
};
constexpr CaseBlock kBlocks[] = {
    {0x8260, 0x8281, 26},  // Ａ..Ｚ / ａ..ｚ
    {0x839F, 0x83BF, 24},  // Α..Ω / α..ω
    {0x8440, 0x8470, 15},  // А..Н / а..н
    {0x844F, 0x8480, 18},  // О..Я / о..я
    {0x8754, 0xFA40, 10},  // Ⅰ..Ⅹ / ⅰ..ⅹ
};

// Characters that exist twice in the code page: their case partner is the
// preferred code of the other form.
constexpr CaseBlock kDuplicates[] = {
    {0xFA4A, 0xEEEF, 10},  // Ⅰ..Ⅹ and ⅰ..ⅹ of the vendor rows
};

std::uint16_t Upper(std::uint16_t code) {
  for (const CaseBlock& b : kBlocks)
    if (code >= b.lower && code < b.lower + b.count) return b.upper + (code - b.lower);
  for (const CaseBlock& b : kDuplicates)
    if (code >= b.lower && code < b.lower + b.count) return kBlocks[4].upper + (code - b.lower);
  return code;
}

std::uint16_t Lower(std::uint16_t code) {
  for (const CaseBlock& b : kBlocks)
    if (code >= b.upper && code < b.upper + b.count) return b.lower + (code - b.upper);
  for (const CaseBlock& b : kDuplicates)
    if (code >= b.upper && code < b.upper + b.count) return kBlocks[4].lower + (code - b.upper);
  return code;
}

template <bool ToUpper>
std::string MapCase(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    if (CharLengthAt(out, i) == 2) {
      const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(out[i]) << 8 | static_cast<unsigned char>(out[i + 1]));
      const std::uint16_t mapped = ToUpper ? Upper(code) : Lower(code);
      out[i] = static_cast<char>(mapped >> 8);
      out[i + 1] = static_cast<char>(mapped & 0xFF);
      i += 2;
      continue;
    }
    char& c = out[i++];
    if (ToUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!ToUpper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) { return MapCase<true>(text); }
std::string ToLowerText(std::string_view text) { return MapCase<false>(text); }

}  // namespace sora
