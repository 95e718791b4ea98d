// Coordinate arguments: each item of a list is evaluated as an expression.
#include "gui/graphics/coordinates.hpp"

#include "gui/graphics/text_lines.hpp"
#include "core/words/word_table.hpp"

namespace sora {

Point ReadPoint(TfrmSora& form, std::string_view text) {
  const auto values = Coordinates(form, text, 2);
  return {values[0], values[1]};
}

std::vector<Point> ReadPointLines(TfrmSora& form, std::string_view text) {
  std::vector<Point> points;
  for (const std::string& line : SplitTextLines(TrimControl(text)))
    if (!TrimControl(line).empty()) points.push_back(ReadPoint(form, line));
  return points;
}

}  // namespace sora
