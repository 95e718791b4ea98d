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

// The font of a font field (read by ReadFontField) for a part: the face
// as written without full-width spaces (ＭＳ ゴシック when empty), for the
// toolkit to map to an installed face.
WidgetFont ParseWidgetFontField(std::string_view field, int default_size);

// The font the canvas settings 文字書体, 文字サイズ and 文字色 describe.
WidgetFont CanvasFont(TfrmSora& form);

}  // namespace sora
