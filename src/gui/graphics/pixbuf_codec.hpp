// Further image formats (GIF, TIFF, WebP) read through the system's gdk-pixbuf loaders.
#pragma once

#include <string>
#include <string_view>

#include "gui/graphics/bitmap.hpp"

namespace sora {

// Whether a lower-cased extension (".gif") is one of the further formats
// and a loader for it is installed.
bool PixbufReads(std::string_view extension);

// The patterns of the further formats that can be read, upper case, each
// followed by ";" ("*.GIF;*.TIF;*.TIFF;"); empty when none is installed.
std::string PixbufPatterns();

// Decodes a file of a further format chosen by its extension (the loader of
// that format only, whatever the bytes claim to be); the first frame of an
// animation; transparent pixels laid over white.  Raises ImageFormatError.
Bitmap DecodeWithPixbuf(std::string_view extension, std::string_view bytes);

}  // namespace sora
