// The image decoders: the first byte chooses the format, the rest is the file.  A damaged file may only raise
// the format error; a picture that decodes must survive being written as BMP and read back.
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "gui/graphics/mag_codec.hpp"
#include "gui/graphics/pixbuf_codec.hpp"

namespace {

sora::Bitmap Decode(unsigned char format, std::string_view bytes) {
  switch (format % 8) {
    case 0: return sora::DecodeBmp(bytes);
    case 1: return sora::DecodeIco(bytes);
    case 2: return sora::DecodePng(bytes);
    case 3: return sora::DecodeJpeg(bytes);
    case 4: return sora::DecodeMag(bytes);
    case 5: return sora::DecodeWithPixbuf(".gif", bytes);
    case 6: return sora::DecodeWithPixbuf(".tif", bytes);
    default: return sora::DecodeWithPixbuf(".webp", bytes);
  }
}

}  // namespace

SORA_FUZZ_TARGET(image) {
  if (size == 0) return 0;
  const std::string_view bytes = sora::fuzz::AsText(data + 1, size - 1);
  sora::Bitmap picture;
  try {
    picture = Decode(data[0], bytes);
  } catch (const sora::ImageFormatError&) {
    return 0;
  }
  if (picture.Empty()) return 0;
  const sora::Bitmap again = sora::DecodeBmp(sora::EncodeBmp(picture));
  if (again.Width() != picture.Width() || again.Height() != picture.Height()) __builtin_trap();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (again.ColourAt(x, y) != picture.ColourAt(x, y)) __builtin_trap();
  return 0;
}
