// Transforms that move pixels or read their neighbours, in integer or fixed-point arithmetic.
#include "gui/graphics/transforms.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sora {

namespace {

// A paletted picture is replaced by its 24-bit conversion; 24- and 32-bit pictures are left alone,
// so later code can read the three colour bytes straight from each cell.
void MakeDeep(Bitmap& picture) {
  if (picture.Paletted()) picture = picture.ConvertedTo(24);
}

// Brings a sum back into byte range: −30 gives 0, 300 gives 255.
int Clamp(long value) { return static_cast<int>(std::clamp(value, 0L, 255L)); }

// Channel 0 is blue, 1 green and 2 red; for the cell 0x00112233, channel 2 is 0x11.
int ChannelOf(std::uint32_t cell, int channel) { return static_cast<int>((cell >> (8 * channel)) & 0xFF); }

// The top byte of the given cell is kept and the low three bytes are replaced, so passing 0 gives
// a cell with a zero top byte.
std::uint32_t WithChannels(std::uint32_t cell, const int (&channels)[3]) {
  return (cell & 0xFF000000u) | static_cast<std::uint32_t>(channels[2]) << 16 |
         static_cast<std::uint32_t>(channels[1]) << 8 | static_cast<std::uint32_t>(channels[0]);
}

// The sums per channel (blue, green, red) of the 3 × 3 block around (x, y).
std::array<long, 3> BlockSums(const Bitmap& picture, int x, int y) {
  // Reads rows y−1 to y+1 and columns x−1 to x+1 without bounds checks, so callers must keep (x,
  // y) at least one pixel from each edge.
  std::array<long, 3> sums{};
  for (int j = y - 1; j <= y + 1; ++j) {
    const std::uint32_t* row = picture.Row(j);
    for (int i = x - 1; i <= x + 1; ++i)
      for (int c = 0; c < 3; ++c) sums[c] += ChannelOf(row[i], c);
  }
  return sums;
}

double Radians(int degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

void RotatePlane(Bitmap& picture, int degrees) {
  MakeDeep(picture);
  const int width = picture.Width(), height = picture.Height();
  const double cosine = std::cos(Radians(degrees)), sine = std::sin(Radians(degrees));
  // Size of the box holding the turned picture, plus one: turning a 4 × 2 picture by 90° gives cos
  // 0 and sin 1, so out_width = 2 + 1 = 3 and out_height = 4 + 1 = 5.
  const int out_width = static_cast<int>(std::lrint(std::fabs(cosine * width) + std::fabs(sine * height))) + 1;
  const int out_height = static_cast<int>(std::lrint(std::fabs(sine * width) + std::fabs(cosine * height))) + 1;
  const int cx = out_width / 2, cy = out_height / 2;
  // Only the part of the turned picture that lands on the picture is kept,
  // so only that part is computed.
  Bitmap result = picture;
  // The result starts as a copy of the picture, so rows or columns beyond the turned picture's box
  // keep their old pixels.
  for (int y = 0; y < std::min(height, out_height); ++y)
    for (int x = 0; x < std::min(width, out_width); ++x) {
      // Each kept target pixel looks back to the nearest source pixel by turning its offset from
      // the box centre back about the picture centre.
      const long sx = std::lrint(width / 2.0 + cosine * (x - cx) + sine * (y - cy));
      const long sy = std::lrint(height / 2.0 - sine * (x - cx) + cosine * (y - cy));
      const std::uint32_t source =
          sx >= 0 && sy >= 0 && sx < width && sy < height ? picture.Row(static_cast<int>(sy))[sx] : 0xFFFFFFu;
      // The top byte is cleared, white included.
      result.Row(y)[x] = source & 0xFFFFFF;
    }
  picture = std::move(result);
}

void RotateAboutCentre(Bitmap& picture, int degrees) {
  MakeDeep(picture);
  const int width = picture.Width(), height = picture.Height();
  // Cosine and sine are scaled by 1024 and rounded; at 90° c is 0 and s is 1024.
  const long c = std::lrint(std::cos(Radians(degrees)) * 1024), s = std::lrint(std::sin(Radians(degrees)) * 1024);
  const long cx = width >> 1, cy = height >> 1;
  Bitmap result(width, height, picture.Bits(), 0);
  for (long y = 0; y < height; ++y)
    for (long x = 0; x < width; ++x) {
      const long dx = x - cx, dy = y - cy;
      // Each source pixel is moved forward, so two can land on one target, and the later one in
      // row order wins. At 90°, dx = 3 and dy = 0 give tx = cx and ty = cy + 3.
      const long tx = ((dx * c - dy * s) >> 10) + cx;  // arithmetic shifts, as the fixed point needs
      const long ty = ((dx * s + dy * c) >> 10) + cy;
      if (tx >= 0 && ty >= 0 && tx < width && ty < height)
        result.Row(static_cast<int>(ty))[tx] = picture.Row(static_cast<int>(y))[x];
    }
  picture = std::move(result);
}

void DetectEdges(Bitmap& picture) {
  MakeDeep(picture);
  // A separate bitmap is used so every block sum reads the original pixels.
  Bitmap edges(picture.Width(), picture.Height(), 24, 0);
  for (int y = 1; y + 1 < picture.Height(); ++y)
    for (int x = 1; x + 1 < picture.Width(); ++x) {
      const std::array<long, 3> sums = BlockSums(picture, x, y);
      const std::uint32_t centre = picture.Row(y)[x];
      int channels[3];
      // This is the eight neighbours minus eight times the centre, so a flat area gives 0. A
      // centre of 10 among neighbours of 50 gives 400 − 80 = 320, which is clamped to 255.
      for (int c = 0; c < 3; ++c) channels[c] = Clamp(sums[c] - 9L * ChannelOf(centre, c));
      edges.Row(y)[x] = WithChannels(0, channels);
    }
  picture = std::move(edges);
}

void Sharpen(Bitmap& picture, int strength) {
  MakeDeep(picture);
  // In place: neighbours already processed are read with their new values.
  for (int y = 1; y + 1 < picture.Height(); ++y)
    for (int x = 1; x + 1 < picture.Width(); ++x) {
      const std::array<long, 3> sums = BlockSums(picture, x, y);
      std::uint32_t& cell = picture.Row(y)[x];
      int channels[3];
      for (int c = 0; c < 3; ++c) {
        const long old = ChannelOf(cell, c);
        // (11 × old − block sum) / 2 equals 5 × old minus half the eight neighbours, so a flat
        // area keeps its value.
        const long sharp = Clamp((11 * old - sums[c]) / 2);
        // Both parts are truncated separately: a flat area at 100 with strength 128 gives 50 + 49
        // = 99.
        channels[c] = static_cast<int>((sharp * strength) / 256 + (old * (255 - strength)) / 256);
      }
      cell = WithChannels(cell, channels);
    }
}

void BlendOnto(Bitmap& target, const Bitmap& source, int left, int top, int alpha) {
  MakeDeep(target);
  const Bitmap deep = source.Paletted() ? source.ConvertedTo(24) : source;
  // The loops cover only the overlap. With left −3, a source 10 wide and a target 5 wide, x runs
  // over 0 to 4 and reads source columns 3 to 7; a source wholly outside gives an empty range.
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int x1 = std::min(target.Width(), left + deep.Width()), y1 = std::min(target.Height(), top + deep.Height());
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* out = target.Row(y);
    const std::uint32_t* in = deep.Row(y - top);
    for (int x = x0; x < x1; ++x) {
      int channels[3];
      for (int c = 0; c < 3; ++c)
        channels[c] = (alpha * ChannelOf(in[x - left], c) + (256 - alpha) * ChannelOf(out[x], c)) >> 8;
      out[x] = WithChannels(out[x], channels);
    }
  }
}

void FadeStep(Bitmap& picture, int level, bool towards_white) {
  MakeDeep(picture);
  // The 256 results are computed once, so each channel costs one lookup. At level 100 towards
  // black, 180 becomes 100 and 40 stays.
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v)
    table[v] = static_cast<std::uint8_t>(towards_white ? std::max(v, level) : std::min(v, level));
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t cell = cells[x];
      cells[x] = (cell & 0xFF000000u) | std::uint32_t{table[(cell >> 16) & 0xFF]} << 16 |
                 std::uint32_t{table[(cell >> 8) & 0xFF]} << 8 | table[cell & 0xFF];
    }
  }
}

}  // namespace sora
