// Full-width and half-width forms and the two kana syllabaries of Shift-JIS text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sora {

// Full-width letters, digits, symbols, the ideographic space and katakana
// (voiced letters split into letter and mark) become half-width; everything
// else is kept.  Both quote forms and the yen sign fold to their ASCII bytes.
std::string ToHalfWidth(std::string_view text);

// ASCII and half-width katakana become full-width; a half-width voiced or
// semi-voiced mark merges into the letter before it where the combined
// letter exists.  "\" becomes the full-width yen sign, as Japanese texts read it.
std::string ToFullWidth(std::string_view text);

// Full-width digits, letters and the common ASCII symbols become half-width,
// half-width katakana become full-width (each byte on its own, so a voiced
// mark stays a separate character); everything else is kept.
std::string HalfWidthAlnum(std::string_view text);

std::string ToHiragana(std::string_view text);  // katakana -> hiragana
std::string ToKatakana(std::string_view text);  // hiragana -> katakana

// The full-width Shift-JIS code of a half-width katakana byte (0xA1..0xDF).
// When mark is the half-width voiced (0xDE) or semi-voiced (0xDF) mark and
// the combined letter exists, the combined letter is returned and
// mark_merged is set.
std::uint16_t FullWidthKanaCode(unsigned char kana, unsigned char mark, bool& mark_merged);

}  // namespace sora
