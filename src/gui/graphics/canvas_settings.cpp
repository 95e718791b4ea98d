// The canvas settings: colour and font fields, pen, brush and font from the system variables.
#include "gui/graphics/canvas_settings.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "base/encoding.hpp"
#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/mothership_surface.hpp"

namespace sora {

namespace {

// A setting read as an integer, or the fallback when it is not a number.
int IntegerOr(std::string_view text, int fallback) {
  // The text is folded and trimmed first, so a full-width number such as "１２" is read like "12";
  // text whose first character is not a digit, sign or dot gives the fallback without calling
  // StrToValue.
  const std::string folded = FoldFullWidthAscii(text);
  const std::string_view trimmed = TrimControl(folded);
  if (trimmed.empty()) return fallback;
  const char first = trimmed.front();
  if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-' && first != '+' && first != '.') return fallback;
  const long double value = StrToValue(trimmed);
  // Non-finite values and magnitudes above 1e9 give the fallback, so the cast below stays in the
  // int range; the cast truncates toward zero, so "3.7" gives 3 and "-2.5" gives -2.
  if (!std::isfinite(static_cast<double>(value)) || std::fabs(static_cast<double>(value)) > 1e9) return fallback;
  return static_cast<int>(value);
}

// The variable is looked up on every call, so each command sees the value a script set just before
// it.
std::string Setting(TfrmSora& form, std::string_view name) { return form.Base().Words.ValueOf(name); }

// A face name reduced for comparison: full-width ASCII folded, letters
// upper-cased, spaces of both widths removed.
std::string FaceKey(std::string_view utf8) {
  std::string key;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // U+FF01 … U+FF5E (EF BC 81 … EF BD 9E) are the full-width ASCII forms.
    if (byte == 0xEF && i + 2 < utf8.size()) {
      const auto second = static_cast<unsigned char>(utf8[i + 1]), third = static_cast<unsigned char>(utf8[i + 2]);
      // For full-width "ａ" (EF BD 81): (0x3D << 6) | 0x01 = 0xF41, and 0xF41 − 0xF01 + 0x21 = 0x61
      // ('a'), which is then upper-cased to 'A'.
      const int code = ((second & 0x3F) << 6) | (third & 0x3F);  // low 12 bits of U+Fxxx
      if (second >= 0xBC && second <= 0xBD && code >= 0xF01 && code <= 0xF5E) {
        key += static_cast<char>(std::toupper(code - 0xF01 + 0x21));
        i += 3;
        continue;
      }
    }
    if (byte == 0xE3 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
        static_cast<unsigned char>(utf8[i + 2]) == 0x80) {  // U+3000, the full-width space
      i += 3;
      continue;
    }
    // Only ASCII bytes are upper-cased; the bytes of other characters are kept as they are, and
    // half-width spaces are dropped.
    if (byte != ' ') key += static_cast<char>(byte < 0x80 ? std::toupper(byte) : byte);
    ++i;
  }
  return key;
}

// Faces of the original platform and the installed faces that stand in for
// them (the table is documented in docs/platform.md).
struct FaceAlias {
  const char* key;  // FaceKey of the original name
  const char* face;
};
// Each key is compared with FaceKey of the UTF-8 face name, so a key must be written already
// folded: upper-case, with no spaces.
constexpr FaceAlias kFaceAliases[] = {
    {"MSゴシック", "IPAGothic"},    {"MSPゴシック", "IPAPGothic"},  {"MSUIGOTHIC", "IPAPGothic"},
    {"MS明朝", "IPAMincho"},        {"MSP明朝", "IPAPMincho"},      {"メイリオ", "IPAPGothic"},
    {"MEIRYO", "IPAPGothic"},       {"MEIRYOUI", "IPAPGothic"},    
    {"HG丸ゴシックM-PRO", "IPAPGothic"}, {"MSSANSSERIF", "IPAPGothic"}, {"ARIAL", "IPAPGothic"},
    {"TIMESNEWROMAN", "IPAPMincho"}, {"COURIERNEW", "IPAGothic"},
};
constexpr const char* kDefaultFace = "IPAGothic";

// The installed faces by FaceKey.  The list describes the machine, not an
// interpreter, so it is read once per process.
const std::set<std::pair<std::string, std::string>>& InstalledFaces() {
  // The static local is built on the first call only, so later font changes on the machine are not
  // seen until the process restarts.
  static const auto faces = [] {
    std::set<std::pair<std::string, std::string>> found;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    for (int i = 0; i < count; ++i) {
      const char* name = pango_font_family_get_name(families[i]);
      found.emplace(FaceKey(name), name);
    }
    // Only the array is freed; the family objects in it belong to the font map.
    g_free(families);
    return found;
  }();
  return faces;
}

std::string InstalledFace(std::string_view face_utf8) {
  const std::string key = FaceKey(face_utf8);
  // An empty or all-space face gets the default before the alias table and the installed faces are
  // searched.
  if (key.empty()) return kDefaultFace;
  for (const FaceAlias& alias : kFaceAliases)
    if (key == alias.key) return alias.face;
  const auto& faces = InstalledFaces();
  // The set is ordered by (key, name), so this scan returns the installed family name that sorts
  // first among those with the same key.
  const auto found = std::find_if(faces.begin(), faces.end(), [&](const auto& face) { return face.first == key; });
  return found == faces.end() ? kDefaultFace : found->second;
}

// This is a plain substring test, so a style word counts wherever it appears in the text, even
// inside a longer word.
bool HasAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return text.find(word) != text.npos; });
}

}  // namespace

Rgb ParseColour(std::string_view text) {
  const std::string folded = FoldFullWidthAscii(text);
  const std::string_view trimmed = TrimControl(folded);
  if (trimmed.starts_with('#')) {
    Rgb value = 0;
    // Exactly six digits after '#' are read: missing digits count as '0' and non-hex characters
    // count as 0, so "#FF8" gives 0xFF8000.
    for (std::size_t i = 1; i <= 6; ++i) {
      const char digit = i < trimmed.size() ? trimmed[i] : '0';
      const int nibble = std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0'
                         : std::isxdigit(static_cast<unsigned char>(digit))
                             ? std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10
                             : 0;
      value = (value << 4) | static_cast<Rgb>(nibble);
    }
    return value;
  }
  const long double number = StrToValue(trimmed);
  // A non-finite number gives 0, and only the low 24 bits are kept, so 255 is pure red and 65536
  // is blue 1.
  const auto value = std::isfinite(static_cast<double>(number)) ? static_cast<long long>(number) : 0;
  const auto windows = static_cast<std::uint32_t>(value) & 0xFFFFFF;
  return MakeRgb(static_cast<int>(windows & 0xFF), static_cast<int>((windows >> 8) & 0xFF),
                 static_cast<int>((windows >> 16) & 0xFF));
}

// MakeRgb(1, 2, 3) gives 1 + 2 × 256 + 3 × 65536 = 197121, which ParseColour turns back into the
// same colour.
long ColourValue(Rgb colour) { return RedOf(colour) + GreenOf(colour) * 256L + BlueOf(colour) * 65536L; }

FontFieldParts ReadFontField(std::string_view field, int default_size) {
  constexpr std::string_view kWideBar = "｜"_sj;
  std::string_view fields[3];
  std::size_t count = 0, start = 0;
  // The loop runs to i == size so that the last field is closed; it stops after three fields, so
  // in "a|b|c|d" the "|d" is dropped.
  for (std::size_t i = 0; i <= field.size() && count < 3;) {
    const bool wide_bar = field.substr(i, kWideBar.size()) == kWideBar;
    if (i == field.size() || field[i] == '|' || wide_bar) {
      fields[count++] = field.substr(start, i - start);
      i += wide_bar ? kWideBar.size() : 1;
      start = i;
    } else {
      // Whole characters are skipped so that a Shift-JIS trail byte of 0x7C is not taken as a
      // separator.
      i += CharLengthAt(field, i);  // a "|" may be the second byte of a character
    }
  }
  FontFieldParts parts;
  parts.face = fields[0];
  parts.bold = HasAny(fields[1], {"ボールド"_sj, "太字"_sj});
  parts.italic = HasAny(fields[1], {"イタリック"_sj, "傾斜"_sj, "斜体"_sj});
  parts.underline = HasAny(fields[1], {"罫線"_sj, "下線"_sj, "アンダーライン"_sj});
  parts.size = default_size;
  // The size field is used only when it exists and is finite with a magnitude under 10000;
  // otherwise default_size is kept.
  if (count > 2) {
    const long double size = StrToValue(FoldFullWidthAscii(fields[2]));
    if (std::isfinite(static_cast<double>(size)) && std::fabs(static_cast<double>(size)) < 10000)
      parts.size = static_cast<int>(size);
  }
  return parts;
}

FontSpec ParseFontField(std::string_view field, int default_size) {
  const FontFieldParts parts = ReadFontField(field, default_size);
  FontSpec font;
  // The face is converted to UTF-8 before the lookup, because the alias keys and the Pango names
  // are UTF-8.
  font.face = InstalledFace(SjisToUtf8(parts.face));
  font.bold = parts.bold;
  font.italic = parts.italic;
  font.underline = parts.underline;
  font.size = parts.size;
  return font;
}

Pen CurrentPen(TfrmSora& form) {
  // An unreadable ペン太さ gives a width of 1; the style is the index last stored by ペンスタイル設定.
  return {ParseColour(Setting(form, "ペン色"_sj)), IntegerOr(Setting(form, "ペン太さ"_sj), 1),
          MainSurfaceOf(form.Base()).pen_style};
}

Brush CurrentBrush(TfrmSora& form) {
  return {ParseColour(Setting(form, "塗り色"_sj)), MainSurfaceOf(form.Base()).brush_style};
}

FontSpec CurrentFont(TfrmSora& form) {
  // 文字サイズ (12 when it is not a number) is only the default, so a size written in 文字書体 such as
  // "MS明朝||20" wins.
  FontSpec font = ParseFontField(Setting(form, "文字書体"_sj), IntegerOr(Setting(form, "文字サイズ"_sj), 12));
  font.colour = ParseColour(Setting(form, "文字色"_sj));
  return font;
}

// The tab width is 8 when タブ文字の個数 is not a number.
long CurrentTabWidth(TfrmSora& form) { return IntegerOr(Setting(form, "タブ文字の個数"_sj), 8); }

int PenStyleIndex(std::string_view word) {
  static const std::string_view kWords[] = {"実線"_sj, "破線"_sj, "点線"_sj, "点破線"_sj, "点々破線"_sj, "透明"_sj};
  // The result is the word's position in the list, so "点線" gives 2; an unknown or empty word gives
  // 0 (実線).
  const auto found = std::find(std::begin(kWords), std::end(kWords), TrimControl(word));
  return found == std::end(kWords) ? 0 : static_cast<int>(found - std::begin(kWords));
}

int BrushStyleIndex(std::string_view word) {
  static const std::string_view kWords[] = {"べた"_sj,     "透明"_sj,     "横線"_sj,   "縦線"_sj,
                                            "左斜め線"_sj, "右斜め線"_sj, "十字線"_sj, "斜め十字線"_sj};
  const auto found = std::find(std::begin(kWords), std::end(kWords), TrimControl(word));
  // Here "透明" gives 1, while in the pen list it gives 5; an unknown word gives 0 (べた).
  return found == std::end(kWords) ? 0 : static_cast<int>(found - std::begin(kWords));
}

}  // namespace sora
