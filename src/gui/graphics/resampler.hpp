// The resampler behind every scaling command: cubic interpolation to enlarge, area averaging to reduce.
#pragma once

#include "gui/graphics/bitmap.hpp"

namespace sora {

// The picture at a new size, 24 bits deep.  The width is changed first,
// then the height, each pass only when that size differs.  Enlarging uses
// 4-tap cubic Lagrange weights in 20-bit fixed point; reducing averages the
// source pixels each target pixel covers, partly covered ones weighted by
// the covered fraction (18-bit fixed point).  A size of 0 or less gives an
// empty picture.
Bitmap Resampled(const Bitmap& picture, int width, int height);

}  // namespace sora
