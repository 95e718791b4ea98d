// Picture filters: the arithmetic of each filter on hand-checked pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/graphics/filters.hpp"

namespace sora {
namespace {

// Each case fills a picture with one colour, applies a filter and checks the colour afterwards.
// For example, the negative takes 255 minus each channel, so (0, 100, 255) becomes (255, 155, 0).
// Solarise keeps 127 but turns 128 into 127 and 200 into 55, inverting channels above 127.
// Brightness +10 turns 250 into 260, which is clamped to 255.
TEST(Filters, ChannelArithmetic) {
  struct Case {
    const char* name;
    Rgb before;
    std::function<void(Bitmap&)> filter;
    Rgb after;
  };
  const Case cases[] = {
      {"negative", MakeRgb(0, 100, 255), Negative, MakeRgb(255, 155, 0)},
      {"grey of red rounds 76.5 to even", MakeRgb(255, 0, 0), Grayscale, MakeRgb(76, 76, 76)},
      {"solarise", MakeRgb(127, 128, 200), Solarize, MakeRgb(127, 127, 55)},
      {"brightness clamps", MakeRgb(250, 0, 10), [](Bitmap& p) { AdjustBrightness(p, 10); }, MakeRgb(255, 10, 20)},
      {"brightness 300 does nothing", MakeRgb(250, 0, 10), [](Bitmap& p) { AdjustBrightness(p, 300); },
       MakeRgb(250, 0, 10)},
      {"gamma 1.1", MakeRgb(128, 0, 255), [](Bitmap& p) { AdjustGamma(p, 1.1); }, MakeRgb(181, 0, 255)},
      {"gamma 2.2 is the identity", MakeRgb(128, 1, 2), [](Bitmap& p) { AdjustGamma(p, 2.2); }, MakeRgb(128, 1, 2)},
      {"gamma 4 does nothing", MakeRgb(128, 1, 2), [](Bitmap& p) { AdjustGamma(p, 4); }, MakeRgb(128, 1, 2)},
      {"sepia red on grey 128", MakeRgb(128, 128, 128), [](Bitmap& p) { Sepia(p, 0xFF0000); }, MakeRgb(253, 0, 0)},
      {"sepia keeps black", MakeRgb(0, 0, 0), [](Bitmap& p) { Sepia(p, 0xFF0000); }, MakeRgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture is filled with one colour, so pixel (1, 1) stands for every pixel. Using a 2 × 2
    // picture rather than 1 × 1 keeps a corner-only mistake from passing.
    Bitmap picture(2, 2, 24, c.before);
    c.filter(picture);
    EXPECT_EQ(picture.ColourAt(1, 1), c.after);
  }
}

// A white tone has equal channels, so sepia of any grey must come out grey. The levels include the
// 127/128 boundary and both extremes.
TEST(Filters, SepiaWithWhiteKeepsGreyGrey) {
  for (int level : {0, 60, 127, 128, 200, 255}) {
    SCOPED_TRACE(level);
    Bitmap picture(1, 1, 24, MakeRgb(level, level, level));
    Sepia(picture, 0xFFFFFF);
    const Rgb colour = picture.ColourAt(0, 0);
    EXPECT_EQ(RedOf(colour), GreenOf(colour));
    EXPECT_EQ(GreenOf(colour), BlueOf(colour));
  }
}

TEST(Filters, GeometryAndBlur) {
  Bitmap picture(40, 10, 24, 0xFFFFFF);
  picture.SetColour(0, 0, 0xFF0000);
  picture.SetColour(39, 9, 0x0000FF);
  const Bitmap rotated = RotatedRight(picture);
  ASSERT_EQ(rotated.Width(), 10);
  ASSERT_EQ(rotated.Height(), 40);
  // With H = 10, the red pixel at (0, 0) goes to (9, 0), and the blue one at (39, 9) goes to (0,
  // 39).
  EXPECT_EQ(rotated.ColourAt(9, 0), 0xFF0000u);  // (x, y) goes to (H − 1 − y, x)
  EXPECT_EQ(rotated.ColourAt(0, 39), 0x0000FFu);
  Bitmap flipped = picture;
  // A vertical flip moves red from (0, 0) to (0, 9). The horizontal flip after it carries red on
  // to (39, 9) and brings blue, via (39, 0), to (0, 0).
  FlipVertical(flipped);
  EXPECT_EQ(flipped.ColourAt(0, 9), 0xFF0000u);
  FlipHorizontal(flipped);
  EXPECT_EQ(flipped.ColourAt(39, 9), 0xFF0000u);
  EXPECT_EQ(flipped.ColourAt(0, 0), 0x0000FFu);
  Bitmap twice = picture;
  // Applying the negative twice must restore every pixel exactly.
  Negative(twice);
  Negative(twice);
  EXPECT_EQ(twice, picture);
  // Blur below 10 does nothing; 10 averages the 3 × 3 box inside the picture.
  Bitmap blurred(3, 3, 24, 0);
  blurred.SetColour(0, 0, MakeRgb(90, 90, 90));
  Bitmap untouched = blurred;
  Blur(untouched, 5);
  EXPECT_EQ(untouched, blurred);
  Blur(blurred, 10);
  // The corner's 3 × 3 box lies only partly inside the picture, so it covers 4 pixels. 90 / 4 =
  // 22.5, which truncates to 22.
  EXPECT_EQ(blurred.ColourAt(0, 0), MakeRgb(22, 22, 22));  // 90 / 4 pixels
}

}  // namespace
}  // namespace sora
