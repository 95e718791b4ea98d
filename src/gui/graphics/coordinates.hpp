// Coordinate arguments of the drawing and image commands: points, rectangles and lists of points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/exec/coordinate_args.hpp"
#include "gui/graphics/painter.hpp"

namespace sora {

Point ReadPoint(TfrmSora& form, std::string_view text);
// One point per line; blank lines are skipped.
std::vector<Point> ReadPointLines(TfrmSora& form, std::string_view text);

}  // namespace sora
