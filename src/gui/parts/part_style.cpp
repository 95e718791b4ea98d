// Colours and fonts of parts.
#include "gui/parts/part_style.hpp"


#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/canvas_settings.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

// Turns setting texts into colours and part fonts. ParseColor reads either a "#" hex colour or a
// decimal number. ParseWidgetFontField builds a WidgetFont from a font field, stripping full-width
// spaces from the face and defaulting an empty face. CanvasFont combines both over the canvas's
// 文字書体, 文字サイズ and 文字色 globals.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Removes full-width spaces, which the face names of installed fonts lack.
std::string WithoutWideSpaces(std::string_view text) {
  constexpr std::string_view kWideSpace = "　"_sj;
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i, kWideSpace.size()) == kWideSpace) {
      i += kWideSpace.size();
      continue;
    }
    // Stepping by whole characters means the wide-space test only runs at character starts, so a
    // trail byte plus the next byte can never be taken for a wide space.
    const std::size_t length = CharLengthAt(text, i);
    result.append(text.substr(i, length));
    i += length;
  }
  return result;
}

}  // namespace

std::uint32_t ParseColor(std::string_view text, std::uint32_t fallback) {
  text = TrimControl(text);
  if (text.starts_with('#')) {
    std::uint32_t rgb[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 6; ++i) {
      // Text shorter than "#" plus six digits gives fallback. For example, "#FF8000" reads rgb =
      // {255, 128, 0}, which gives 255 + 128 * 256 = 33023, with red in the low byte.
      const int digit = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
      if (digit < 0) return fallback;
      rgb[i / 2] = rgb[i / 2] * 16 + static_cast<std::uint32_t>(digit);
    }
    return rgb[0] + rgb[1] * 256 + rgb[2] * 65536;
  }
  const int value = IntOr(text, -1);
  // IntOr's -1 marks a failed read, so a literal "-1" is still let through and becomes 0xFFFFFFFF.
  if (value < 0 && TrimControl(text) != "-1") return fallback;
  return static_cast<std::uint32_t>(value);
}

WidgetFont ParseWidgetFontField(std::string_view field, int default_size) {
  const FontFieldParts parts = ReadFontField(field, default_size);
  WidgetFont font;
  font.face = WithoutWideSpaces(TrimControl(parts.face));
  if (font.face.empty()) font.face = "ＭＳ ゴシック"_sj;
  font.bold = parts.bold;
  font.italic = parts.italic;
  font.underline = parts.underline;
  font.size = parts.size;
  return font;
}

WidgetFont CanvasFont(TfrmSora& form) {
  // 12 is the size handed on when 文字サイズ does not read as a number.
  WidgetFont font = ParseWidgetFontField(GlobalValue(form, "文字書体"_sj), IntOr(GlobalValue(form, "文字サイズ"_sj), 12));
  font.color = ParseColor(GlobalValue(form, "文字色"_sj), 0);
  return font;
}

}  // namespace sora
