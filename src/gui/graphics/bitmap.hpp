// Bitmap: the one picture type of the drawing and image commands (1, 4, 8, 24 or 32 bits per pixel, palettes).
#pragma once

#include <cstdint>
#include <vector>

namespace sora {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

inline constexpr Rgb MakeRgb(int red, int green, int blue) {
  return (static_cast<Rgb>(red & 0xFF) << 16) | (static_cast<Rgb>(green & 0xFF) << 8) | static_cast<Rgb>(blue & 0xFF);
}
inline constexpr int RedOf(Rgb colour) { return static_cast<int>((colour >> 16) & 0xFF); }
inline constexpr int GreenOf(Rgb colour) { return static_cast<int>((colour >> 8) & 0xFF); }
inline constexpr int BlueOf(Rgb colour) { return static_cast<int>(colour & 0xFF); }

// Every pixel is one 32-bit cell.  In a 24- or 32-bit picture the cell is
// the colour as 0xAARRGGBB, which in memory is blue, green, red, alpha: the
// byte order the filters work in and the layout cairo draws on directly.  In
// a paletted picture (1, 4 or 8 bits) the cell is the palette index; the
// packing into bits happens only in the file codecs.  An empty picture has
// no pixels (0 × 0).
class Bitmap {
 public:
  Bitmap() = default;
  // A picture of the size filled with the colour; a paletted one gets the
  // standard palette of its depth and the nearest index.
  Bitmap(int width, int height, int bits, Rgb fill = 0xFFFFFF);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bits() const { return bits_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  bool Paletted() const { return bits_ <= 8; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  const std::vector<Rgb>& Palette() const { return palette_; }
  // Sets the palette (at most 2^bits entries) of a paletted picture.
  void SetPalette(std::vector<Rgb> palette);

  // The raw cells, row after row from the top.
  std::uint32_t* Row(int y) { return cells_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const std::uint32_t* Row(int y) const {
    return cells_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  std::uint32_t* Data() { return cells_.data(); }

  // The colour of a pixel (inside the picture), whatever the format.
  Rgb ColourAt(int x, int y) const;
  // Sets a pixel (inside the picture); a paletted picture takes the nearest
  // palette entry.
  void SetColour(int x, int y, Rgb colour);

  // The same picture in another format (1, 4, 8, 24 or 32 bits).  Colours
  // are reduced to the nearest entry of the target's palette: the picture's
  // own colours when they fit, otherwise the standard palette of that depth.
  Bitmap ConvertedTo(int bits) const;
  // The nearest palette index of a colour.
  int NearestIndex(Rgb colour) const;

  // The standard palette of a depth: black and white; the sixteen colours of
  // the basic display; a 6 × 6 × 6 colour cube followed by greys.
  static std::vector<Rgb> StandardPalette(int bits);

  bool operator==(const Bitmap& other) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  int bits_ = 24;
  std::vector<Rgb> palette_;
  std::vector<std::uint32_t> cells_;
};

}  // namespace sora
