// The Windows bitmap format: reading every common variant, writing in the picture's depth.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

// The least significant byte comes first, so 36 00 00 00 reads as 54; a read past the end throws,
// and this is how truncated headers are reported.
std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw ImageFormatError("Bitmap image is truncated");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void WriteLe(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The value of a bit-field channel scaled to 0–255.
int MaskedChannel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask reads as 0 and keeps the shift loop below from running without end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  // The field is scaled by its own maximum: with mask 0x03E0, a field of 31 gives 255 and a field
  // of 16 gives 16 × 255 / 31 = 131.
  return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

std::size_t RowBytes(int width, int bits) {
  // Rows are padded to whole 4-byte words: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words,
  // which is 12 bytes.
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

}  // namespace

void CheckImageSize(long long width, long long height) {
  // With both sides at most 65535, the product cannot overflow long long.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || width * height > kMaxImagePixels)
    throw ImageFormatError("image size is not valid");
}

Bitmap DecodeBmp(std::string_view bytes) {
  // 26 bytes are the 14-byte file header plus the smallest info header, which is 12 bytes.
  if (bytes.size() < 26 || bytes.substr(0, 2) != "BM") throw ImageFormatError("Bitmap image is not valid");
  const std::uint32_t pixel_offset = ReadLe(bytes, 10, 4);
  // The file's offset counts from the start of the file, while DecodeDib's counts from the info
  // header; an offset that falls inside the file header becomes 0, which means right after the
  // palette.
  return DecodeDib(bytes.substr(14), pixel_offset >= 14 ? pixel_offset - 14 : 0, false);
}

Bitmap DecodeDib(std::string_view dib, std::size_t pixel_offset, bool icon) {
  const std::uint32_t header_size = ReadLe(dib, 0, 4);
  // A 12-byte header has unsigned 16-bit sizes, 3-byte palette entries and no compression; any
  // other header needs at least 40 bytes and has signed 32-bit sizes.
  const bool core = header_size == 12;
  if (!core && header_size < 40) throw ImageFormatError("Bitmap image is not valid");
  const long long width = core ? ReadLe(dib, 4, 2) : static_cast<std::int32_t>(ReadLe(dib, 4, 4));
  long long height = core ? ReadLe(dib, 6, 2) : static_cast<std::int32_t>(ReadLe(dib, 8, 4));
  const int bits = static_cast<int>(ReadLe(dib, core ? 10 : 14, 2));
  const std::uint32_t compression = core ? 0 : ReadLe(dib, 16, 4);
  // A negative height marks rows stored top row first; otherwise the first stored row is the
  // bottom one.
  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (icon) height /= 2;  // an icon's height counts the mask as well
  CheckImageSize(width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    throw ImageFormatError("Bitmap image is not valid");
  if (compression != 0 && compression != 3) throw ImageFormatError("Bitmap compression is not supported");
  // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 in the low three
  // bytes.
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  std::size_t after_header = header_size;
  if (compression == 3) {
    for (int i = 0; i < 3; ++i) masks[i] = ReadLe(dib, 40 + 4 * i, 4);
    // After a 40-byte header the three masks come first, which moves the palette or the pixels 12
    // bytes further on.
    if (header_size == 40) after_header += 12;
  }
  // 16-bit data is stored as a 24-bit picture.
  const int picture_bits = bits <= 8 ? bits : bits == 32 ? 32 : 24;
  Bitmap picture(static_cast<int>(width), static_cast<int>(height), picture_bits, 0);
  if (bits <= 8) {
    std::uint32_t used = core ? 0 : ReadLe(dib, 32, 4);
    // A colour count of 0, or one above 2^bits, means all 2^bits entries.
    if (used == 0 || used > (1u << bits)) used = 1u << bits;
    const int entry = core ? 3 : 4;
    std::vector<Rgb> palette;
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::size_t at = after_header + i * entry;
      if (at + 3 > dib.size()) throw ImageFormatError("Bitmap image is truncated");
      // Entries hold blue, green and red, in that order.
      palette.push_back(MakeRgb(static_cast<unsigned char>(dib[at + 2]), static_cast<unsigned char>(dib[at + 1]),
                                static_cast<unsigned char>(dib[at])));
    }
    picture.SetPalette(std::move(palette));
    // A zero pixel offset means the pixels follow the palette directly.
    if (!pixel_offset) pixel_offset = after_header + used * entry;
  } else if (!pixel_offset) {
    pixel_offset = after_header;
  }
  const std::size_t row_bytes = RowBytes(static_cast<int>(width), bits);
  // Dividing instead of multiplying row_bytes by height keeps the check from overflowing;
  // row_bytes is at least 4.
  if (pixel_offset > dib.size() || (dib.size() - pixel_offset) / row_bytes < static_cast<std::size_t>(height))
    throw ImageFormatError("Bitmap image is truncated");
  // Indexes past the end of the palette that was read are clamped to its last entry.
  const auto last_index = static_cast<std::uint32_t>(picture.Palette().size() - 1);
  for (int row = 0; row < height; ++row) {
    const int y = top_down ? row : static_cast<int>(height) - 1 - row;
    const auto* line = reinterpret_cast<const unsigned char*>(dib.data() + pixel_offset + row * row_bytes);
    std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        // The leftmost pixel sits in the most significant bit, or in the high nibble for 4 bits.
        case 1: cells[x] = std::min<std::uint32_t>((line[x / 8] >> (7 - x % 8)) & 1, last_index); break;
        case 4: cells[x] = std::min<std::uint32_t>((line[x / 2] >> (x % 2 ? 0 : 4)) & 15, last_index); break;
        case 8: cells[x] = std::min<std::uint32_t>(line[x], last_index); break;
        case 24: cells[x] = MakeRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]); break;
        default: {
          const std::uint32_t value = bits == 16 ? line[2 * x] | (line[2 * x + 1] << 8)
                                                 : line[4 * x] | (line[4 * x + 1] << 8) | (line[4 * x + 2] << 16) |
                                                       (std::uint32_t(line[4 * x + 3]) << 24);
          // The little-endian value is split into its channels by the masks.
          cells[x] = MakeRgb(MaskedChannel(value, masks[0]), MaskedChannel(value, masks[1]),
                             MaskedChannel(value, masks[2]));
          if (bits == 32 && compression == 0) cells[x] = value;  // the fourth byte is kept as it was
        }
      }
    }
  }
  return picture;
}

std::string EncodeDib(const Bitmap& picture, int height_factor) {
  const int bits = picture.Bits();
  const std::size_t row_bytes = RowBytes(picture.Width(), bits);
  const std::size_t colours = picture.Paletted() ? picture.Palette().size() : 0;
  std::string out;
  WriteLe(out, 40, 4);
  WriteLe(out, static_cast<std::uint32_t>(picture.Width()), 4);
  // A factor of 2 writes the doubled height that an icon carries, the inverse of DecodeDib's
  // halving.
  WriteLe(out, static_cast<std::uint32_t>(picture.Height() * height_factor), 4);
  WriteLe(out, 1, 2);
  WriteLe(out, static_cast<std::uint32_t>(bits), 2);
  WriteLe(out, 0, 4);
  WriteLe(out, static_cast<std::uint32_t>(row_bytes * picture.Height()), 4);
  WriteLe(out, 3780, 4);  // 96 pixels per inch
  WriteLe(out, 3780, 4);
  WriteLe(out, static_cast<std::uint32_t>(colours), 4);
  WriteLe(out, 0, 4);
  // 0x00RRGGBB written little-endian gives blue, green, red, 0, which is the order DecodeDib
  // reads.
  for (std::size_t i = 0; i < colours; ++i) WriteLe(out, picture.Palette()[i], 4);
  // Rows are written bottom row first, as a positive height declares; padding bytes stay zero.
  for (int y = picture.Height() - 1; y >= 0; --y) {
    std::string line(row_bytes, '\0');
    const std::uint32_t* cells = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t cell = cells[x];
      switch (bits) {
        case 1: line[x / 8] = static_cast<char>(line[x / 8] | ((cell & 1) << (7 - x % 8))); break;
        case 4: line[x / 2] = static_cast<char>(line[x / 2] | ((cell & 15) << (x % 2 ? 0 : 4))); break;
        case 8: line[x] = static_cast<char>(cell); break;
        case 24:
          for (int i = 0; i < 3; ++i) line[3 * x + i] = static_cast<char>((cell >> (8 * i)) & 0xFF);
          break;
        default:
          // 32-bit cells are written whole, top byte included.
          for (int i = 0; i < 4; ++i) line[4 * x + i] = static_cast<char>((cell >> (8 * i)) & 0xFF);
      }
    }
    out += line;
  }
  return out;
}

std::string EncodeBmp(const Bitmap& picture) {
  if (picture.Empty()) throw ImageFormatError("Bitmap image is empty");
  const std::string dib = EncodeDib(picture, 1);
  const std::size_t colours = picture.Paletted() ? picture.Palette().size() : 0;
  std::string out = "BM";
  WriteLe(out, static_cast<std::uint32_t>(14 + dib.size()), 4);
  WriteLe(out, 0, 4);
  // The pixels follow the 14 header bytes, the 40 info bytes and 4 bytes per palette entry, so a
  // 16-colour picture's pixels start at 118.
  WriteLe(out, static_cast<std::uint32_t>(14 + 40 + 4 * colours), 4);
  return out + dib;
}

}  // namespace sora
