// The image file formats: BMP, ICO, PNG, JPEG and MAG, decoded to and encoded from a Bitmap.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/graphics/bitmap.hpp"

namespace sora {

// A file that is not a valid image of its format (corrupt or truncated).
// The message names what is wrong; callers put it after their own text.
class ImageFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pictures larger than this many pixels are refused as corrupt, so a
// damaged header cannot ask for gigabytes.
inline constexpr long long kMaxImagePixels = 1LL << 27;
void CheckImageSize(long long width, long long height);

// Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits, bottom-up or top-down,
// uncompressed or with bit fields.  Written bottom-up in the picture's depth.
Bitmap DecodeBmp(std::string_view bytes);
std::string EncodeBmp(const Bitmap& picture);

// PNG through libpng: a paletted file becomes a paletted picture; one with
// an alpha channel is laid over white.
Bitmap DecodePng(std::string_view bytes);
std::string EncodePng(const Bitmap& picture);

// JPEG through libjpeg; quality 1–100.
Bitmap DecodeJpeg(std::string_view bytes);
std::string EncodeJpeg(const Bitmap& picture, int quality);

// Icons: the largest image of the file (BMP or PNG inside), transparent
// pixels laid over white.  Written as a single 32-bit image with its mask.
Bitmap DecodeIco(std::string_view bytes);
std::string EncodeIco(const Bitmap& picture);

}  // namespace sora

namespace sora {

// The device-independent bitmap inside BMP and ICO files (header, palette,
// pixels).  pixel_offset is where the pixels start within dib (0: right
// after the palette); for an icon the height counts the mask too.
Bitmap DecodeDib(std::string_view dib, std::size_t pixel_offset, bool icon);
std::string EncodeDib(const Bitmap& picture, int height_factor);

}  // namespace sora
