// The pictures of image parts and forms, kept in the interpreter state by part number.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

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
  // The opaque copy handed to a control, kept between commands so that
  // drawing many small things does not allocate a picture each time.
  std::vector<std::uint32_t> shown;
};

PartPictureStore& PartPictureStoreOf(TSoraBase& base);

}  // namespace sora
