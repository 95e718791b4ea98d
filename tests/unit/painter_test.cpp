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


// cairo may set the unused top byte of the cells it draws; the painter
// clears it again over what each shape touched (pictures compare whole
// cells, and a 24-bit picture must stay equal to one built pixel by pixel).
TEST(Painter, LeavesNoTopByteWhereItDrew) {
  struct Case {
    const char* name;
    void (*draw)(Painter&);
  };
  const Case cases[] = {
      {"wide line", [](Painter& p) { p.Line({2, 3}, {37, 26}, Pen{kRed, 5, 0}); }},
      {"nearly flat wide line", [](Painter& p) { p.Line({-3, 10}, {45, 13}, Pen{kRed, 4, 0}); }},
      {"upright wide line", [](Painter& p) { p.Line({20, -2}, {21, 33}, Pen{kRed, 3, 0}); }},
      {"dashed line", [](Painter& p) { p.Line({0, 29}, {39, 0}, Pen{kRed, 1, 1}); }},
      {"filled ellipse", [](Painter& p) { p.Ellipse({-5, -5}, {45, 35}, Pen{kRed, 3, 0}, Brush{kBlue, 0}); }},
      {"hatched polygon", [](Painter& p) { p.Polygon({{1, 1}, {38, 5}, {20, 28}}, Pen{kRed, 2, 0}, Brush{kBlue, 7}); }},
      {"text", [](Painter& p) { p.Text({3, 2}, "Abc", FontSpec{}, true); }},
      {"fill", [](Painter& p) { p.Fill(kBlue); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture(40, 30, 24);
    {
      Painter painter(picture);
      c.draw(painter);
    }
    int marked = 0, changed = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        marked += (picture.Row(y)[x] & 0xFF000000u) != 0;
        changed += picture.ColourAt(x, y) != kWhite;
      }
    EXPECT_EQ(marked, 0);
    EXPECT_GT(changed, 0);
  }
}

}  // namespace
}  // namespace sora
