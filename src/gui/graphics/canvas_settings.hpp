// The canvas settings scripts control through system variables: colours, pen, brush and font, read afresh by every command.
#pragma once

#include <string>
#include <string_view>

#include "gui/graphics/bitmap.hpp"
#include "gui/graphics/painter.hpp"

namespace sora {

class TfrmSora;

// A colour written either as "#RRGGBB" (more digits are ignored) or as a
// decimal colour value blue × 65536 + green × 256 + red.
Rgb ParseColour(std::string_view text);
// The decimal colour value of a colour (red + green × 256 + blue × 65536).
long ColourValue(Rgb colour);

// The fields of a font field "face｜style｜size" (an ASCII "|" separates as
// well), in Shift-JIS: the face as written, the style words found anywhere
// in the second field, and the size (default_size when the field has none).
// The drawing commands and the parts both read font fields through it.
struct FontFieldParts {
  std::string face;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 12;
};
FontFieldParts ReadFontField(std::string_view field, int default_size);

// The font of a font field for drawing.  Known face names of the original
// platform map to installed Japanese faces by the alias table; a face that
// is neither an alias nor installed becomes the gothic default.
FontSpec ParseFontField(std::string_view field, int default_size);

// The pen, brush and font of the system variables ペン色, ペン太さ, 塗り色,
// 文字色, 文字書体 and 文字サイズ, with the style indexes the interpreter
// keeps (ペンスタイル設定, 塗りスタイル設定).
Pen CurrentPen(TfrmSora& form);
Brush CurrentBrush(TfrmSora& form);
FontSpec CurrentFont(TfrmSora& form);
// タブ文字の個数 as an integer.
long CurrentTabWidth(TfrmSora& form);

// The style index of a pen or brush style word (0 when unknown).
int PenStyleIndex(std::string_view word);
int BrushStyleIndex(std::string_view word);

}  // namespace sora
