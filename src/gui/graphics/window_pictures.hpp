// Pictures of windows as the screen shows them, turned into bitmaps.
#pragma once

#include "gui/graphics/bitmap.hpp"
#include "platform/part_widget.hpp"

namespace sora {

// A 24-bit bitmap of the window's pixels (their alpha is dropped).
Bitmap PictureOfWindow(const WindowPicture& window);

}  // namespace sora
