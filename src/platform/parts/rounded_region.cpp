// The area of a rectangle with round corners as bands of equal rows.
#include "platform/parts/rounded_region.hpp"

#include <algorithm>
#include <cmath>

namespace sora {

std::vector<WidgetRect> RoundedRectangleBands(int width, int height, int radius) {
  if (width <= 0 || height <= 0) return {};
  const int r = std::min({radius, width, height});
  if (r < 2) return {WidgetRect{0, 0, width, height}};
  const double half = r / 2.0;
  std::vector<WidgetRect> bands;
  for (int y = 0; y < height; ++y) {
    // Distance of the row's middle from the nearer corner ellipse's centre
    // line; rows between the corners are full.
    const double middle = y + 0.5;
    const double from_edge = std::min(middle, height - middle);
    int inset = 0;
    if (from_edge < half) {
      const double dy = half - from_edge;
      inset = static_cast<int>(std::lround(half - std::sqrt(std::max(0.0, half * half - dy * dy))));
    }
    const int left = std::min(inset, width / 2);
    const int right = width - left;
    if (!bands.empty() && bands.back().left == left && bands.back().width == right - left &&
        bands.back().top + bands.back().height == y) {
      ++bands.back().height;
      continue;
    }
    bands.push_back(WidgetRect{left, y, right - left, 1});
  }
  return bands;
}

}  // namespace sora
