// The mothership's drawing surface: its picture and drawing state, kept in the interpreter state.
#pragma once

#include <functional>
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
  // Called when a command wants the surface shown at once (the fades after
  // every step); the desktop backend sets it, the terminal leaves it empty.
  std::function<void()> repaint;
  // Set whenever a command takes the surface (it may have drawn); the
  // desktop copies the picture to the window when it finds it set.
  bool touched = true;
};

// The surface, marked as touched.
MainSurface& MainSurfaceOf(TSoraBase& base);

// Finds the picture of an image part (イメージ, or the image of a フォーム)
// by the part's name; it raises the part look-up errors itself.  The parts
// family installs it; until then the image-part forms of the drawing and
// image commands raise the not-implemented error.
using PartPictureFinder = Bitmap& (*)(TfrmSora& form, std::string_view name);
// Told after a command replaced or changed a part's picture: the part shows
// the new pixels and, with resize, takes the picture's size.
using PartPictureChangedHook = void (*)(TfrmSora& form, std::string_view name, bool resize);
void SetPartPictureFinder(TSoraBase& base, PartPictureFinder finder, PartPictureChangedHook changed = nullptr);

// The picture a drawing command works on: the part's picture, found through
// the installed finder.
Bitmap& PartPicture(TfrmSora& form, std::string_view name);
// Passes a change of a part's picture on to the parts (nothing happens when
// no parts family is installed).
void PartPictureChanged(TfrmSora& form, std::string_view name, bool resize = false);

}  // namespace sora
