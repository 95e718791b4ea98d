// Picture filters: each pixel goes through a few table look-ups or a small box of its neighbours.
#include "gui/graphics/filters.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace sora {

namespace {

using Table = std::array<std::uint8_t, 256>;

// A paletted picture is swapped for its 24-bit conversion and any other depth is left as it is, so
// the channel loops below can edit the red, green and blue bytes of each cell directly.
void MakeDeep(Bitmap& picture) {
  if (picture.Paletted()) picture = picture.ConvertedTo(24);
}

// Saturates instead of wrapping: 300 gives 255 and −20 gives 0.
int Clamp(long value) { return static_cast<int>(std::clamp(value, 0L, 255L)); }

// Every channel of every pixel through one table each (blue, green, red).
void MapChannels(Bitmap& picture, const Table& red, const Table& green, const Table& blue) {
  MakeDeep(picture);
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t cell = cells[x];
      // The top byte, the alpha of a 32-bit cell, is kept. Red (bits 16–23), green (8–15) and blue
      // (0–7) are each replaced by their table's entry.
      cells[x] = (cell & 0xFF000000u) | (std::uint32_t{red[(cell >> 16) & 0xFF]} << 16) |
                 (std::uint32_t{green[(cell >> 8) & 0xFF]} << 8) | blue[cell & 0xFF];
    }
  }
}

// Calls f once for each level 0–255 and clamps the result, so each pixel then costs three
// look-ups. With a brightness of +40, entry 230 holds 270 clamped to 255.
template <class F>
Table MakeTable(F f) {
  Table table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(Clamp(f(v)));
  return table;
}

}  // namespace

void FlipVertical(Bitmap& picture) {
  // Swaps the top half of the rows with their mirrors at H − 1 − y. With an odd height the middle
  // row stays in place.
  for (int y = 0; y < picture.Height() / 2; ++y)
    std::swap_ranges(picture.Row(y), picture.Row(y) + picture.Width(), picture.Row(picture.Height() - 1 - y));
}

void FlipHorizontal(Bitmap& picture) {
  // Whole cells move, so this works at any depth and keeps the palette's meaning.
  for (int y = 0; y < picture.Height(); ++y) std::reverse(picture.Row(y), picture.Row(y) + picture.Width());
}

Bitmap RotatedRight(const Bitmap& picture) {
  // Width and height trade places. In a 3×2 picture, the pixel at (0, 0) lands in row 0, column 1.
  Bitmap rotated(picture.Height(), picture.Width(), picture.Bits(), 0);
  // The cells move unchanged, so a paletted picture needs the same palette for its indices to keep
  // their colours.
  if (picture.Paletted()) rotated.SetPalette(picture.Palette());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) rotated.Row(x)[picture.Height() - 1 - y] = picture.Row(y)[x];
  return rotated;
}

void Negative(Bitmap& picture) {
  // Maps 0 ↔ 255 and 100 → 155.
  const Table table = MakeTable([](int v) { return 255L - v; });
  MapChannels(picture, table, table, table);
}

void Grayscale(Bitmap& picture) {
  MakeDeep(picture);
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t cell = cells[x];
      // The weights add up to 100, so white stays 255. Red 200, green 100, blue 50 gives 12450 /
      // 100 = 124.5, which becomes 124.
      const double grey = (30.0 * ((cell >> 16) & 0xFF) + 59.0 * ((cell >> 8) & 0xFF) + 11.0 * (cell & 0xFF)) / 100;
      const int level = Clamp(std::lrint(grey));  // the default rounding is half to even
      cells[x] = (cell & 0xFF000000u) | static_cast<std::uint32_t>(MakeRgb(level, level, level));
    }
  }
}

void Solarize(Bitmap& picture) {
  // Levels below 128 pass through and the rest are inverted (200 → 55), so no output exceeds 127.
  const Table table = MakeTable([](int v) { return v < 128 ? long{v} : 255L - v; });
  MapChannels(picture, table, table, table);
}

void AdjustBrightness(Bitmap& picture, int amount) {
  // Returns before MakeDeep, so a rejected amount leaves a paletted picture paletted.
  if (amount == 0 || amount < -255 || amount > 255) return;
  const Table table = MakeTable([&](int v) { return long{v} + amount; });
  MapChannels(picture, table, table, table);
}

void AdjustGamma(Bitmap& picture, double gamma) {
  // A NaN fails both comparisons and also returns unchanged.
  if (!(gamma >= 0.75 && gamma <= 3) || gamma == 2.2) return;
  // The exponent is gamma / 2.2, so values below 2.2 brighten. With gamma 1.1 the exponent is 0.5,
  // and level 64 becomes 255 × √(64/255) ≈ 127.7, rounded to 128.
  const Table table = MakeTable([&](int v) { return std::lrint(255 * std::pow(v / 255.0, gamma / 2.2)); });
  MapChannels(picture, table, table, table);
}

void Sepia(Bitmap& picture, Rgb colour) {
  auto tone = [](int channel) {
    return MakeTable([&](int l) {
      // The dark half scales from black up to the channel: level 64 with channel 200 gives 12800
      // >> 7 = 100.
      if (l < 128) return long{(l * channel) >> 7};
      const int i = l - 128;
      // The light half blends from the channel toward white. Level 128 with channel 200 gives 0 +
      // 25400 / 128 = 198; level 255 gives 253.
      return long{((i * 255) >> 7) + ((127 - i) * channel) / 128};
    });
  };
  const Table red = tone(RedOf(colour)), green = tone(GreenOf(colour)), blue = tone(BlueOf(colour));
  MakeDeep(picture);
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t cell = cells[x];
      // The truncated mean of three bytes is always 0–255, so it always indexes the tables safely.
      const int l = static_cast<int>((((cell >> 16) & 0xFF) + ((cell >> 8) & 0xFF) + (cell & 0xFF)) / 3);
      cells[x] = (cell & 0xFF000000u) | static_cast<std::uint32_t>(MakeRgb(red[l], green[l], blue[l]));
    }
  }
}

void Blur(Bitmap& picture, int strength) {
  // Strength 25 gives radius 2, a 5×5 box. Any strength below 10, including a negative one, leaves
  // the picture untouched.
  const int radius = strength / 10;
  if (radius <= 0) return;
  MakeDeep(picture);
  // In place: neighbours already processed are read with their new values.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      long sums[3] = {0, 0, 0};
      long count = 0;
      // The box is clipped to the picture, so count shrinks at the edges: a corner pixel at radius
      // 2 averages only 3×3 = 9 cells.
      for (int j = std::max(0, y - radius); j <= std::min(picture.Height() - 1, y + radius); ++j)
        for (int i = std::max(0, x - radius); i <= std::min(picture.Width() - 1, x + radius); ++i) {
          const std::uint32_t cell = picture.Row(j)[i];
          // sums[0] collects blue, sums[1] green and sums[2] red.
          for (int c = 0; c < 3; ++c) sums[c] += (cell >> (8 * c)) & 0xFF;
          ++count;
        }
      std::uint32_t& cell = picture.Row(y)[x];
      // Each average is truncated by integer division, and the top byte is kept.
      cell = (cell & 0xFF000000u) | static_cast<std::uint32_t>(sums[2] / count << 16 | sums[1] / count << 8 | sums[0] / count);
    }
}

}  // namespace sora
