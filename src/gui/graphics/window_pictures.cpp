// Pictures of windows as the screen shows them, turned into bitmaps.
#include "gui/graphics/window_pictures.hpp"

namespace sora {

Bitmap PictureOfWindow(const WindowPicture& window) {
  Bitmap picture(window.width, window.height, 24);
  const std::uint32_t* source = window.pixels.data();
  for (int y = 0; y < window.height; ++y) {
    std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < window.width; ++x) row[x] = *source++ & 0xFFFFFF;
  }
  return picture;
}

}  // namespace sora
