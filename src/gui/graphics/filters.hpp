// Picture filters: flips, rotation by quarter turns, colour inversion, grey scale, solarisation, brightness, gamma, sepia, blur.
#pragma once

#include "gui/graphics/bitmap.hpp"

namespace sora {

// Every filter works on a 24- or 32-bit picture (a paletted one is made
// 24-bit first) channel by channel, with results clamped to 0–255.
void FlipVertical(Bitmap& picture);
void FlipHorizontal(Bitmap& picture);
// 90° clockwise: the pixel at (x, y) goes to (H − 1 − y, x).
Bitmap RotatedRight(const Bitmap& picture);
void Negative(Bitmap& picture);
// grey = (30 red + 59 green + 11 blue) / 100, rounded half to even.
void Grayscale(Bitmap& picture);
void Solarize(Bitmap& picture);
// Nothing happens for 0 or an amount outside −255 … 255.
void AdjustBrightness(Bitmap& picture, int amount);
// Nothing happens outside 0.75 … 3 or at 2.2, the identity.
void AdjustGamma(Bitmap& picture, double gamma);
// Dark tones stay dark, mid grey takes the colour, light tones go to white.
void Sepia(Bitmap& picture, Rgb colour);
// Box blur of radius strength / 10, in place in row order.
void Blur(Bitmap& picture, int strength);

}  // namespace sora
