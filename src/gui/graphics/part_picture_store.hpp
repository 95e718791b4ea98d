// The pictures of image parts and forms, kept in the interpreter state by part number.
#pragma once

#include <map>

#include "gui/graphics/bitmap.hpp"

namespace sora {

class TSoraBase;

// What the drawing commands keep for one part: its picture (empty until
// something is loaded or drawn) and the two display flags of the part.
struct PartPictureSlot {
  Bitmap picture;
  bool stretch = false;      // 拡大機能: the picture is stretched to the part
  bool transparent = false;  // 透過処理: the picture's background shows through
};

// Part numbers are never reused, so a slot cannot pass to a new part.
struct PartPictureStore {
  std::map<int, PartPictureSlot> slots;
};

PartPictureStore& PartPictureStoreOf(TSoraBase& base);

}  // namespace sora
