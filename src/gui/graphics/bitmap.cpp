// Bitmap: pixel storage, palettes and format changes.
#include "gui/graphics/bitmap.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sora {

namespace {

// Squared RGB distance, which is enough for comparisons: 0 for equal colours, 3 × 255² = 195075
// for black against white.
int ColourDistance(Rgb a, Rgb b) {
  const int red = RedOf(a) - RedOf(b);
  const int green = GreenOf(a) - GreenOf(b);
  const int blue = BlueOf(a) - BlueOf(b);
  return red * red + green * green + blue * blue;
}

bool ValidBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

}  // namespace

Bitmap::Bitmap(int width, int height, int bits, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bits_(bits) {
  if (!ValidBits(bits)) throw std::invalid_argument("bitmap depth");
  // A side that is zero or negative leaves no pixels, so both sides become zero and Empty holds: 5
  // × -3 becomes 0 × 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  // A direct-colour cell keeps only the 0xRRGGBB bits of the fill; a paletted one takes the index
  // nearest the fill instead.
  std::uint32_t cell = fill & 0xFFFFFF;
  if (Paletted()) {
    palette_ = StandardPalette(bits);
    cell = static_cast<std::uint32_t>(NearestIndex(fill));
  }
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), cell);
}

void Bitmap::SetPalette(std::vector<Rgb> palette) {
  palette.resize(std::min<std::size_t>(palette.size(), std::size_t{1} << bits_));
  // Entries past 2^bits are dropped, and an empty palette becomes one black entry, so every cell
  // still names an entry.
  if (palette.empty()) palette.push_back(0);
  for (Rgb& entry : palette) entry &= 0xFFFFFF;
  palette_ = std::move(palette);
  // Indexes beyond a shorter palette would read past it.
  const auto last = static_cast<std::uint32_t>(palette_.size() - 1);
  for (std::uint32_t& cell : cells_) cell = std::min(cell, last);
}

Rgb Bitmap::ColourAt(int x, int y) const {
  const std::uint32_t cell = Row(y)[x];
  return Paletted() ? palette_[cell] : (cell & 0xFFFFFF);
}

void Bitmap::SetColour(int x, int y, Rgb colour) {
  Row(y)[x] = Paletted() ? static_cast<std::uint32_t>(NearestIndex(colour)) : (colour & 0xFFFFFF);
}

int Bitmap::NearestIndex(Rgb colour) const {
  int best = 0;
  int best_distance = 1 << 30;
  // Only a strictly smaller distance replaces best, so among equally near entries the first wins,
  // and an exact match (distance 0) ends the search early; the start value 1 << 30 is above any
  // possible distance.
  for (std::size_t i = 0; i < palette_.size() && best_distance > 0; ++i) {
    const int distance = ColourDistance(colour, palette_[i]);
    if (distance < best_distance) best = static_cast<int>(i), best_distance = distance;
  }
  return best;
}

std::vector<Rgb> Bitmap::StandardPalette(int bits) {
  if (bits == 1) return {0x000000, 0xFFFFFF};
  if (bits == 4)
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::vector<Rgb> palette;
  for (int red = 0; red < 6; ++red)
    for (int green = 0; green < 6; ++green)
      for (int blue = 0; blue < 6; ++blue) palette.push_back(MakeRgb(red * 51, green * 51, blue * 51));
  for (int grey = 1; palette.size() < 256; ++grey) {
    // The greys fill entries 216 to 255: grey 1 gives 255 / 41 = 6 and grey 40 gives 248, so no
    // grey repeats the cube's black or white.
    const int level = grey * 255 / 41;
    palette.push_back(MakeRgb(level, level, level));
  }
  return palette;
}

Bitmap Bitmap::ConvertedTo(int bits) const {
  if (!ValidBits(bits)) throw std::invalid_argument("bitmap depth");
  if (bits == bits_) return *this;
  Bitmap result;
  result.width_ = width_;
  result.height_ = height_;
  result.bits_ = bits;
  result.cells_.resize(cells_.size());
  if (bits > 8) {
    // Deeper targets store each pixel's colour: a palette index is looked up in the palette, and a
    // direct cell loses its top byte.
    for (std::size_t i = 0; i < cells_.size(); ++i) result.cells_[i] = Paletted() ? palette_[cells_[i]] : cells_[i] & 0xFFFFFF;
    return result;
  }
  // The picture's own colours become the palette when they fit, so a
  // paletted picture survives a round trip through a deeper format.
  const std::size_t room = std::size_t{1} << bits;
  std::map<Rgb, std::uint32_t> own;
  // Collecting stops once one colour more than the palette can hold has been seen.
  for (int y = 0; y < height_ && own.size() <= room; ++y)
    for (int x = 0; x < width_ && own.size() <= room; ++x) own.emplace(ColourAt(x, y), 0);
  if (own.size() <= room && !own.empty()) {
    std::vector<Rgb> palette;
    // The map is ordered, so the palette lists the colours in ascending 0xRRGGBB order; each map
    // entry then keeps its index for the pixel pass.
    for (auto& [colour, index] : own) {
      index = static_cast<std::uint32_t>(palette.size());
      palette.push_back(colour);
    }
    result.palette_ = std::move(palette);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) result.Row(y)[x] = own[ColourAt(x, y)];
    return result;
  }
  // Too many colours, or none at all, take the standard palette; nearest caches the index of each
  // distinct colour, so the palette search runs once per colour.
  result.palette_ = StandardPalette(bits);
  std::map<Rgb, std::uint32_t> nearest;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Rgb colour = ColourAt(x, y);
      auto found = nearest.find(colour);
      if (found == nearest.end())
        found = nearest.emplace(colour, static_cast<std::uint32_t>(result.NearestIndex(colour))).first;
      result.Row(y)[x] = found->second;
    }
  return result;
}

}  // namespace sora
