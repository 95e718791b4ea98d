// The MAG picture format: a 16- or 256-colour picture compressed by copying 2-byte units from nearby places.
#pragma once

#include <string>
#include <string_view>

#include "gui/graphics/bitmap.hpp"

namespace sora {

// The header fields of a MAG file that a picture keeps for saving it again.
struct MagInfo {
  std::string user = ">?\?<";  // up to 18 bytes
  std::string comment = "soramoku MAG encoder";
  bool lines200 = false;  // drawn for a 200-line screen
  int start_x = 0;
  int start_y = 0;
};

// Decodes a MAG file into a 4- or 8-bit picture; info (when given)
// receives the header fields.  Raises ImageFormatError with the text after
// "MAG image error:" for a file that is not MAG or is damaged.
Bitmap DecodeMag(std::string_view bytes, MagInfo* info = nullptr);

// Encodes a picture: 1-bit pictures are written with 16 colours, 4- and
// 8-bit ones as they are, deeper ones reduced to 256 colours; the width is
// padded to the format's group of pixels.
std::string EncodeMag(const Bitmap& picture, const MagInfo& info = MagInfo{});

}  // namespace sora
