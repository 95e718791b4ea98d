// Transforms and the resampler: hand-computed pixels of small pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/graphics/filters.hpp"
#include "gui/graphics/resampler.hpp"
#include "gui/graphics/transforms.hpp"

namespace sora {
namespace {

Rgb Grey(int level) { return MakeRgb(level, level, level); }

// A picture of one row (or one column) of grey levels.
Bitmap GreyLine(const std::vector<int>& levels, bool vertical = false) {
  const int n = static_cast<int>(levels.size());
  Bitmap picture(vertical ? 1 : n, vertical ? n : 1, 24, 0);
  for (int i = 0; i < n; ++i) picture.SetColour(vertical ? 0 : i, vertical ? i : 0, Grey(levels[i]));
  return picture;
}

std::vector<int> BlueLine(const Bitmap& picture) {
  std::vector<int> levels;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) levels.push_back(BlueOf(picture.ColourAt(x, y)));
  return levels;
}

// A picture whose pixels all differ: pixel (x, y) has red x and green y.
Bitmap Numbered(int width, int height) {
  Bitmap picture(width, height, 24, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetColour(x, y, MakeRgb(x, y, 7));
  return picture;
}

TEST(Resampler, CubicEnlargingAndAreaReducing) {
  struct Case {
    const char* name;
    std::vector<int> before;
    int size;
    std::vector<int> after;
  };
  const Case cases[] = {
      // Halfway taps weigh −1/16, 9/16, 9/16, −1/16; edge taps repeat the edge.
      {"doubling", {0, 100, 200, 100}, 8, {0, 43, 100, 162, 200, 156, 100, 93}},
      {"overshoot clamps to 0 and 255", {0, 0, 255, 255}, 8, {0, 0, 0, 127, 255, 255, 255, 255}},
      {"halving averages pairs", {10, 20, 30, 40}, 2, {15, 35}},
      {"a pixel cut in half weighs half", {0, 90, 180}, 2, {30, 150}},
      {"same size is a copy", {1, 2, 3}, 3, {1, 2, 3}},
      // Thirds give weights whose rounding must still sum to one.
      {"flat white stays white", {255, 255}, 3, {255, 255, 255}},
      {"flat white stays white, 3 to 7", {255, 255, 255}, 7, {255, 255, 255, 255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap wide = Resampled(GreyLine(c.before), c.size, 1);
    EXPECT_EQ(BlueLine(wide), c.after);
    EXPECT_EQ(wide.Bits(), 24);
    // The height pass does the same down a column.
    EXPECT_EQ(BlueLine(Resampled(GreyLine(c.before, true), 1, c.size)), c.after);
  }
}

TEST(Resampler, BothDimensionsAndPalettedInput) {
  Bitmap paletted(4, 4, 8, 0xFFFFFF);
  paletted.SetColour(0, 0, 0x000000);
  const Bitmap half = Resampled(paletted, 2, 2);
  ASSERT_EQ(half.Width(), 2);
  ASSERT_EQ(half.Height(), 2);
  EXPECT_EQ(half.Bits(), 24);
  // One black among four, rounded in each pass: 127.5 → 128, then 191.5 → 192.
  EXPECT_EQ(half.ColourAt(0, 0), Grey(192));
  EXPECT_EQ(half.ColourAt(1, 1), Grey(255));
  EXPECT_TRUE(Resampled(paletted, 0, 3).Empty());
}

TEST(Transforms, RotationAboutTheCentre) {
  // A quarter turn of a 3 × 3 picture about its centre is exact.
  const Bitmap square = Numbered(3, 3);
  Bitmap turned = square;
  RotateAboutCentre(turned, 90);
  EXPECT_EQ(turned, RotatedRight(square));
  // In a 4 × 4 picture the centre is (2, 2): the first column is reached by
  // no source pixel and stays black, the source column 0 falls outside.
  Bitmap even = Numbered(4, 4);
  RotateAboutCentre(even, 90);
  for (int y = 0; y < 4; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(even.ColourAt(0, y), 0u);
    EXPECT_EQ(even.ColourAt(3, y), MakeRgb(y, 1, 7));  // (x, y) goes to (4 − y, x)
  }
  Bitmap same = Numbered(5, 4);
  RotateAboutCentre(same, 360);
  EXPECT_EQ(same, Numbered(5, 4));
}

TEST(Transforms, PlaneRotation) {
  Bitmap unturned = Numbered(4, 2);
  RotatePlane(unturned, 0);
  EXPECT_EQ(unturned, Numbered(4, 2));
  // 90°: the turned picture is 5 × 5 with its centre at (2, 2); output (x, y)
  // reads source (y, 4 − x), so the first column falls outside and is white.
  Bitmap turned = Numbered(4, 4);
  RotatePlane(turned, 90);
  ASSERT_EQ(turned.Width(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(turned.ColourAt(x, y), x == 0 ? 0xFFFFFFu : MakeRgb(y, 4 - x, 7));
    }
}

TEST(Transforms, NeighbourFilters) {
  struct Case {
    const char* name;
    int centre;
    int around;
    void (*filter)(Bitmap&);
    int border;
    int after;
  };
  const Case cases[] = {
      // Edges: 8 × 20 + 10 − 9 × 10; the border is black.
      {"edge of a dark centre", 10, 20, DetectEdges, 0, 80},
      {"edge clamps at 0", 200, 0, DetectEdges, 0, 0},
      {"edge of a flat picture", 90, 90, DetectEdges, 0, 0},
      // Sharpen 255: v = (1100 − 500) / 2 clamps to 255, 255 × 255 / 256.
      {"sharpen full", 100, 50, [](Bitmap& p) { Sharpen(p, 255); }, 50, 254},
      {"sharpen half", 100, 50, [](Bitmap& p) { Sharpen(p, 128); }, 50, 127 + 49},
      {"sharpen 0 keeps 255/256 of the old value", 100, 50, [](Bitmap& p) { Sharpen(p, 0); }, 50, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture(3, 3, 24, Grey(c.around));
    picture.SetColour(1, 1, Grey(c.centre));
    c.filter(picture);
    EXPECT_EQ(picture.ColourAt(1, 1), Grey(c.after));
    EXPECT_EQ(picture.ColourAt(0, 0), Grey(c.border));
    EXPECT_EQ(picture.ColourAt(2, 1), Grey(c.border));
  }
}

TEST(Transforms, SharpenReadsNewValuesOfProcessedNeighbours) {
  Bitmap picture(4, 3, 24, Grey(50));
  picture.SetColour(1, 1, Grey(100));
  Sharpen(picture, 255);
  EXPECT_EQ(picture.ColourAt(1, 1), Grey(254));
  // With the old 100 beside it the sum would be 500 and the result 24; the
  // new 254 makes it 654 and the result clamps to 0.
  EXPECT_EQ(picture.ColourAt(2, 1), Grey(0));
}

TEST(Transforms, BlendAndFades) {
  struct Case {
    const char* name;
    int alpha;
    int left;
    Rgb at0;
    Rgb at1;
  };
  const Case cases[] = {
      {"half", 128, 1, 0, Grey(127)},
      {"capped full", 255, 1, 0, Grey(254)},
      {"left of the target", 128, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap target(2, 1, 24, 0);
    BlendOnto(target, Bitmap(1, 1, 24, 0xFFFFFF), c.left, 0, c.alpha);
    EXPECT_EQ(target.ColourAt(0, 0), c.at0);
    EXPECT_EQ(target.ColourAt(1, 0), c.at1);
  }
  Bitmap dark(1, 1, 24, MakeRgb(10, 200, 250));
  FadeStep(dark, 100, false);
  EXPECT_EQ(dark.ColourAt(0, 0), MakeRgb(10, 100, 100));
  Bitmap light(1, 1, 24, MakeRgb(10, 200, 250));
  FadeStep(light, 100, true);
  EXPECT_EQ(light.ColourAt(0, 0), MakeRgb(100, 200, 250));
}

}  // namespace
}  // namespace sora
