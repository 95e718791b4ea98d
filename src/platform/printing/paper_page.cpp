// PageOfPaper: a paper turned as asked, measured in points and in printer pixels.
#include "platform/printer.hpp"

#include <cmath>
#include <utility>

namespace sora {

PrinterPage PageOfPaper(const Paper& paper, Orientation orientation, int resolution) {
  int width = paper.width, length = paper.length;
  int left = paper.left, right = paper.right, top = paper.top, bottom = paper.bottom;
  if (orientation == Orientation::Landscape) {
    // The paper's top edge comes to the left of the page, its left edge to
    // the bottom.
    std::swap(width, length);
    const int page_left = bottom, page_top = left, page_right = top, page_bottom = right;
    left = page_left, top = page_top, right = page_right, bottom = page_bottom;
  }
  constexpr double kPointsPerUnit = 72.0 / 2540.0;
  PrinterPage page;
  page.resolution = resolution;
  page.paper_width = width * kPointsPerUnit;
  page.paper_height = length * kPointsPerUnit;
  page.margin_left = left * kPointsPerUnit;
  page.margin_top = top * kPointsPerUnit;
  const auto pixels = [&](int units) { return static_cast<int>(std::floor(units * resolution / 2540.0)); };
  page.printable_width = pixels(width - left - right);
  page.printable_height = pixels(length - top - bottom);
  return page;
}

}  // namespace sora
