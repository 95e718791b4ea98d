// Colours and fonts of parts: the colour forms and the font style field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/part_widget.hpp"

namespace sora {

class TfrmSora;

// "#RRGGBB" (more digits ignored) or a decimal colour value (blue * 65536 +
// green * 256 + red); a text that is neither gives fallback.
std::uint32_t ParseColor(std::string_view text, std::uint32_t fallback = 0);

// The font style field "face｜style｜size" (an ASCII "|" separates as well):
// face (ＭＳ ゴシック when empty), style words anywhere in the second
// field, and the size, or default_size when the field has none.
// The drawing commands read the same field with ParseFontField
// (gui/graphics/canvas_settings.hpp), which also resolves the face to an
// installed one through the font map; a part hands its face to the toolkit
// as written.  Sharing one reader needs the face lookup moved out of the
// drawing code first.
WidgetFont ParseWidgetFontField(std::string_view field, int default_size);

// The font the canvas settings 文字書体, 文字サイズ and 文字色 describe.
WidgetFont CanvasFont(TfrmSora& form);

}  // namespace sora
