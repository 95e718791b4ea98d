// The area of a rectangle with round corners, as horizontal bands, for toolkits that clip windows to a region.
#pragma once

#include <vector>

#include "platform/part_widget.hpp"

namespace sora {

// A width × height rectangle whose corners are quarters of an r × r ellipse,
// as bands of rows that share their left and right edges, top down.
// r below 2 (or an empty rectangle) gives the whole rectangle as one band;
// r is limited to the rectangle's smaller side.
std::vector<WidgetRect> RoundedRectangleBands(int width, int height, int radius);

}  // namespace sora
