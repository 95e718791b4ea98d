// Icon files: the largest image of the file is read; a picture is written as one 32-bit image with its mask.
#include <algorithm>
#include <cstdint>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

std::uint32_t ReadLe(std::string_view bytes, std::size_t at, int size) {
  // Throws before any byte past the end is read.
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw ImageFormatError("Icon image is truncated");
  std::uint32_t value = 0;
  // Little-endian: the bytes 0x34 0x12 read with size 2 give 0x1234.
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void WriteLe(std::string& out, std::uint32_t value, int size) {
  // Writes the lowest byte first, matching ReadLe.
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::size_t RowBytes(int width, int bits) {
  // Rows are padded to a multiple of 4 bytes. Width 10 at 1 bit needs 4 bytes; at 24 bits it needs
  // (240 + 31) / 32 × 4 = 32.
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

// The colour laid over white with the alpha (0 transparent, 255 opaque).
Rgb OverWhite(Rgb colour, int alpha) {
  // The +127 rounds the quotient. Channel 0 at alpha 128 gives 32512 / 255 = 127.
  auto mix = [&](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
  return MakeRgb(mix(RedOf(colour)), mix(GreenOf(colour)), mix(BlueOf(colour)));
}

// A DIB icon image: the colours, with transparent pixels (by the alpha of
// a 32-bit image, or else by the mask after the pixels) made white.
Bitmap DecodeIconDib(std::string_view dib) {
  const Bitmap colours = DecodeDib(dib, 0, true);
  // The bit count sits at offset 14 of the DIB header and the header's own size at offset 0.
  const int bits = static_cast<int>(ReadLe(dib, 14, 2));
  const std::uint32_t header_size = ReadLe(dib, 0, 4);
  const std::size_t palette = colours.Paletted() ? colours.Palette().size() * 4 : 0;
  // The mask follows the header, the palette (4 bytes per entry) and every colour row.
  const std::size_t mask_at = header_size + palette + RowBytes(colours.Width(), bits) * colours.Height();
  const std::size_t mask_row = RowBytes(colours.Width(), 1);
  // The mask is used only when the bytes hold a full mask row for each line; otherwise no pixel
  // counts as clear.
  const bool has_mask = dib.size() >= mask_at && (dib.size() - mask_at) / mask_row >= std::size_t(colours.Height());
  bool has_alpha = false;
  if (bits == 32)
    for (int y = 0; y < colours.Height() && !has_alpha; ++y)
      for (int x = 0; x < colours.Width() && !has_alpha; ++x) has_alpha = colours.Row(y)[x] >> 24;
  Bitmap picture(colours.Width(), colours.Height(), 24);
  for (int y = 0; y < picture.Height(); ++y) {
    const int row = picture.Height() - 1 - y;  // icon images are bottom-up
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb colour = colours.ColourAt(x, y);
      if (has_alpha) {
        picture.Row(y)[x] = OverWhite(colour, static_cast<int>(colours.Row(y)[x] >> 24));
      } else {
        // Mask bits run most significant first, so x = 9 reads byte 1 shifted right by 6. A set
        // bit makes the pixel white.
        const bool clear = has_mask && ((static_cast<unsigned char>(dib[mask_at + row * mask_row + x / 8]) >> (7 - x % 8)) & 1);
        picture.Row(y)[x] = clear ? 0xFFFFFF : colour;
      }
    }
  }
  return picture;
}

}  // namespace

Bitmap DecodeIco(std::string_view bytes) {
  // The first two words must be 0 (reserved) and 1 (icon type).
  if (ReadLe(bytes, 0, 2) != 0 || ReadLe(bytes, 2, 2) != 1) throw ImageFormatError("Icon image is not valid");
  const std::uint32_t count = ReadLe(bytes, 4, 2);
  if (count == 0) throw ImageFormatError("Icon image is not valid");
  std::size_t best = 0;
  long best_area = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    // A size byte of 0 stands for 256.
    const long width = ReadLe(bytes, entry, 1) ? ReadLe(bytes, entry, 1) : 256;
    const long height = ReadLe(bytes, entry + 1, 1) ? ReadLe(bytes, entry + 1, 1) : 256;
    // The comparison is strict, so among equal areas the first entry wins.
    if (width * height > best_area) best = entry, best_area = width * height;
  }
  const std::uint32_t size = ReadLe(bytes, best + 8, 4), offset = ReadLe(bytes, best + 12, 4);
  // Comparing size with the room left after offset avoids overflowing offset + size.
  if (offset > bytes.size() || size > bytes.size() - offset) throw ImageFormatError("Icon image is truncated");
  const std::string_view image = bytes.substr(offset, size);
  // A PNG-signed image goes to the PNG decoder; anything else is read as a DIB.
  if (image.starts_with("\x89PNG")) return DecodePng(image);
  return DecodeIconDib(image);
}

std::string EncodeIco(const Bitmap& picture) {
  if (picture.Empty()) throw ImageFormatError("Icon image is empty");
  // 32 bits with every pixel opaque, and an empty mask for viewers that
  // still read one.
  Bitmap opaque = picture.ConvertedTo(32);
  for (int y = 0; y < opaque.Height(); ++y)
    for (int x = 0; x < opaque.Width(); ++x) opaque.Row(y)[x] |= 0xFF000000u;
  // A height factor of 2 makes the header's height count the colour rows plus the mask rows.
  std::string image = EncodeDib(opaque, 2);
  // An all-zero mask marks no pixel transparent.
  image.append(RowBytes(picture.Width(), 1) * static_cast<std::size_t>(picture.Height()), '\0');
  std::string out;
  WriteLe(out, 0, 2);
  WriteLe(out, 1, 2);
  // Reserved 0, type 1 (icon), one image.
  WriteLe(out, 1, 2);
  // A side of 256 or more is written as 0, the format's value for 256.
  out += static_cast<char>(picture.Width() >= 256 ? 0 : picture.Width());
  out += static_cast<char>(picture.Height() >= 256 ? 0 : picture.Height());
  out += '\0';
  out += '\0';
  // One colour plane, 32 bits per pixel.
  WriteLe(out, 1, 2);
  WriteLe(out, 32, 2);
  WriteLe(out, static_cast<std::uint32_t>(image.size()), 4);
  // The image starts after the 6-byte file header and the single 16-byte entry.
  WriteLe(out, 22, 4);
  return out + image;
}

}  // namespace sora
