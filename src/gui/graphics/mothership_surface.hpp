// The mothership's drawing surface: its picture and drawing state, kept in the interpreter state.
#pragma once

#include <string_view>

#include "gui/graphics/bitmap.hpp"

namespace sora {

class TfrmSora;
class TSoraBase;

// The surface fills the mothership's client area (632 × 453 at start, white,
// 24 bits).  The desktop backend copies the picture to its window; the
// terminal keeps it in memory only, so drawing works the same in both.
struct MainSurface {
  static constexpr int kWidth = 632;
  static constexpr int kHeight = 453;
  Bitmap picture{kWidth, kHeight, 24, 0xFFFFFF};
  Rgb colour = 0xFFFFFF;  // the mothership's colour, used by 画面クリア
  int pen_style = 0;
  int brush_style = 0;
};

MainSurface& MainSurfaceOf(TSoraBase& base);

// Finds the picture of an image part (イメージ, or the image of a フォーム)
// by the part's name; it raises the part look-up errors itself.  The parts
// family installs it; until then the image-part forms of the drawing and
// image commands raise the not-implemented error.
using PartPictureFinder = Bitmap& (*)(TfrmSora& form, std::string_view name);
void SetPartPictureFinder(TSoraBase& base, PartPictureFinder finder);

// The picture a drawing command works on: the part's picture, found through
// the installed finder.
Bitmap& PartPicture(TfrmSora& form, std::string_view name);

}  // namespace sora
