// Coordinate arguments "(x,y)" and "(x1,y1,x2,y2)", shared by the drawing, image and automation commands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

class TfrmSora;

// The numbers of a coordinate text "(x,y)", "x,y" or "(x1,y1,x2,y2)": each
// comma-separated item is an expression; missing items are 0, more than
// count items raise the coordinate error.
std::vector<int> Coordinates(TfrmSora& form, std::string_view text, std::size_t count);

// Pops a coordinate argument: written as a list "x,y" it is kept as it
// stands (its items are evaluated one by one); anything else is evaluated
// as a value first.
std::string PopCoordinateText(TfrmSora& form);

}  // namespace sora
