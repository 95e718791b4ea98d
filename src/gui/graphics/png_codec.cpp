// PNG files through libpng's simplified interface (no long jumps cross our code).
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/graphics/image_codecs.hpp"

namespace sora {

namespace {

// The image structure, always released.
struct PngImage {
  png_image image;
  // libpng's simplified interface needs the structure zeroed, with only its version set, before a
  // read or write begins.
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  // Runs on every way out, including the exceptions Fail throws, so libpng's internal state is
  // always released.
  ~PngImage() { png_image_free(&image); }
};

// libpng fills message when a call fails; an empty message falls back to generic text.
[[noreturn]] void Fail(const png_image& image) {
  throw ImageFormatError(image.message[0] ? image.message : "PNG image is not valid");
}

}  // namespace

Bitmap DecodePng(std::string_view bytes) {
  PngImage png;
  // Only the header is read here, so the size is checked before any pixel buffer is allocated.
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) Fail(png.image);
  CheckImageSize(png.image.width, png.image.height);
  const int width = static_cast<int>(png.image.width), height = static_cast<int>(png.image.height);
  const png_color background{255, 255, 255};
  // A colour-mapped file without alpha stays paletted; every other file is read as 24-bit colour.
  if ((png.image.format & PNG_FORMAT_FLAG_COLORMAP) && !(png.image.format & PNG_FORMAT_FLAG_ALPHA)) {
    png.image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> indexes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<png_byte> colours(PNG_IMAGE_MAXIMUM_COLORMAP_COMPONENTS(png.image.format));
    if (!png_image_finish_read(&png.image, &background, indexes.data(), 0, colours.data())) Fail(png.image);
    const unsigned entries = png.image.colormap_entries;
    // The depth is the smallest that holds the colour map: 2 entries give 1 bit, 12 give 4 bits,
    // 200 give 8 bits.
    Bitmap picture(width, height, entries <= 2 ? 1 : entries <= 16 ? 4 : 8, 0);
    std::vector<Rgb> palette;
    for (unsigned i = 0; i < entries; ++i) palette.push_back(MakeRgb(colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]));
    picture.SetPalette(std::move(palette));
    // Each index is clamped to the last entry, so a pixel never points past the palette.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.Row(y)[x] = std::min<std::uint32_t>(indexes[y * std::size_t(width) + x], entries - 1);
    return picture;
  }
  // Read as blue, green, red with any alpha laid over white.
  Bitmap picture(width, height, 24, 0);
  // Three bytes per pixel, blue first, in rows packed with no padding, since finish_read is given
  // a row stride of 0.
  std::vector<png_byte> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  png.image.format = PNG_FORMAT_BGR;
  // Any alpha is blended over the white background here, so the bitmap needs no alpha of its own.
  if (!png_image_finish_read(&png.image, &background, rgba.data(), 0, nullptr)) Fail(png.image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte* pixel = &rgba[(y * std::size_t(width) + x) * 3];
      picture.Row(y)[x] = MakeRgb(pixel[2], pixel[1], pixel[0]);
    }
  return picture;
}

std::string EncodePng(const Bitmap& picture) {
  if (picture.Empty()) throw ImageFormatError("PNG image is empty");
  PngImage png;
  png.image.width = static_cast<png_uint_32>(picture.Width());
  png.image.height = static_cast<png_uint_32>(picture.Height());
  std::vector<png_byte> pixels;
  std::vector<png_byte> colours;
  // A paletted picture is written as a colour map of red, green, blue triplets, with one index
  // byte per pixel.
  if (picture.Paletted()) {
    png.image.format = PNG_FORMAT_RGB_COLORMAP;
    png.image.colormap_entries = static_cast<png_uint_32>(picture.Palette().size());
    for (Rgb colour : picture.Palette()) {
      colours.push_back(static_cast<png_byte>(RedOf(colour)));
      colours.push_back(static_cast<png_byte>(GreenOf(colour)));
      colours.push_back(static_cast<png_byte>(BlueOf(colour)));
    }
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) pixels.push_back(static_cast<png_byte>(picture.Row(y)[x]));
  } else {
    png.image.format = PNG_FORMAT_BGR;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const std::uint32_t cell = picture.Row(y)[x];
        // The cell's low byte goes into the first (blue) slot of PNG_FORMAT_BGR, the third byte
        // into red.
        pixels.insert(pixels.end(), {png_byte(cell & 0xFF), png_byte((cell >> 8) & 0xFF), png_byte((cell >> 16) & 0xFF)});
      }
  }
  // One pass into a buffer of the largest size the file can have: asking
  // for the size first would compress the whole picture twice.
  const png_byte* colour_map = colours.empty() ? nullptr : colours.data();
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png.image);
  std::string out(size, '\0');
  // On input, size is the buffer's capacity; on success, libpng sets it to the bytes written, and
  // the resize trims the buffer to that.
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, pixels.data(), 0, colour_map)) Fail(png.image);
  out.resize(size);
  return out;
}

}  // namespace sora
