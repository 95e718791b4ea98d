// Picture transforms that look at neighbours or move pixels: free rotations, edges, sharpening, blending, fades.
#pragma once

#include "gui/graphics/bitmap.hpp"

namespace sora {

// Like the filters, each works on a 24- or 32-bit picture (a paletted one
// is made 24-bit first) with every channel clamped to 0–255.

// Rotation by whole degrees (clockwise on screen) through the nearest source
// pixel: the turned picture, with white where nothing maps, is laid over the
// picture from its top-left corner; the size stays, corners are cut off.
void RotatePlane(Bitmap& picture, int degrees);
// Rotation about the centre in 10-bit fixed point: every source pixel is
// carried to where it turns to; places no pixel reaches become black.
void RotateAboutCentre(Bitmap& picture, int degrees);
// Edge map: each interior channel is the 3 × 3 sum around the pixel minus
// nine times the pixel itself; the border is black.
void DetectEdges(Bitmap& picture);
// Sharpening of strength 0–255, in place in row order over the interior.
void Sharpen(Bitmap& picture, int strength);
// Blends the source over the target from (left, top): every channel becomes
// (alpha × source + (256 − alpha) × target) >> 8.  alpha 1–255.
void BlendOnto(Bitmap& target, const Bitmap& source, int left, int top, int alpha);
// One step of the screen fades: every channel above the level is lowered to
// it (towards black), or with towards_white every channel below it raised.
void FadeStep(Bitmap& picture, int level, bool towards_white);

}  // namespace sora
