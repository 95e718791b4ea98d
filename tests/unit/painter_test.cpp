// Painter: shapes land on the pixels the platform's drawing rules give.
#include <gtest/gtest.h>

#include <string>

#include "gui/graphics/painter.hpp"

namespace sora {
namespace {

constexpr Rgb kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

struct PixelCase {
  int x, y;
  Rgb colour;
};

void ExpectPixels(const Bitmap& picture, std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(picture.ColourAt(c.x, c.y), c.colour);
  }
}

TEST(Painter, RectangleOutlineInsideItsBox) {
  Bitmap picture(40, 30, 24);
  {
    Painter painter(picture);
    painter.Rectangle({10, 10}, {30, 20}, Pen{kRed, 1, 0}, Brush{kBlue, 0});
  }
  ExpectPixels(picture, {{10, 10, kRed}, {29, 19, kRed}, {29, 15, kRed}, {20, 19, kRed}, {15, 15, kBlue},
                         {11, 11, kBlue}, {28, 18, kBlue}, {30, 15, kWhite}, {20, 20, kWhite}, {9, 9, kWhite}});
}

}  // namespace
}  // namespace sora
