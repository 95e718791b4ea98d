// Coordinate arguments "(x,y)" and "(x1,y1,x2,y2)": each item of a list is evaluated as an expression.
#include "core/exec/coordinate_args.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/word_table.hpp"

namespace sora {

namespace {

// Values that are not finite become 0; others are clamped to ±1e9 before the cast, so the
// conversion to int stays in range, e.g. 3e12 gives 1000000000.
int ToInt(long double value) {
  if (!std::isfinite(static_cast<double>(value))) return 0;
  return static_cast<int>(std::clamp(value, -1e9L, 1e9L));
}

}  // namespace

std::vector<int> Coordinates(TfrmSora& form, std::string_view text, std::size_t count) {
  // Folding to half width first lets full-width parentheses and commas split the list like ASCII
  // ones.
  const std::string folded = TConvToHalf::ToHalfText(text);
  std::string_view inner = TrimControl(folded);
  // Only one outer pair is stripped, so "((1,2))" leaves "(1,2)" as a single item.
  if (inner.starts_with('(') && inner.ends_with(')')) inner = inner.substr(1, inner.size() - 2);
  std::vector<int> values;
  int depth = 0;
  std::size_t start = 0;
  // The loop runs one step past the end so the last item is flushed at i == size.
  for (std::size_t i = 0; i <= inner.size(); ++i) {
    if (i < inner.size() && inner[i] == '(') ++depth;
    if (i < inner.size() && inner[i] == ')') --depth;
    // Commas inside nested parentheses do not split, e.g. "(f(1,2),3)" gives the two items
    // "f(1,2)" and "3".
    if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
      const std::string_view item = TrimControl(inner.substr(start, i - start));
      // An empty item counts as 0, so "(,5)" gives 0,5.
      values.push_back(item.empty() ? 0 : ToInt(StrToValue(EvaluateExpression(form, item))));
      start = i + 1;
    }
  }
  if (values.size() > count) {
    std::string listed;
    for (std::size_t i = 0; i < values.size(); ++i) listed += (i ? "," : "") + std::to_string(values[i]);
    throw std::runtime_error(std::string(msg::kTooManyCoordinates) + listed + "\"");
  }
  // Missing items are padded with 0, e.g. "(3)" with count 2 gives 3,0.
  values.resize(count, 0);
  return values;
}

// A list "x,y" arrives without its parentheses (the reader took them off);
// a variable or a string holding "x,y" is evaluated first.
std::string PopCoordinateText(TfrmSora& form) {
  const std::string raw = PopRaw(form);
  const std::string_view trimmed = TrimControl(raw);
  const bool quoted = trimmed.starts_with('`') || trimmed.starts_with('"') || trimmed.starts_with("「"_sj) ||
                      trimmed.starts_with("『"_sj);
  // An unquoted text with a comma is passed on raw so that Coordinates evaluates each item itself.
  if (!quoted && trimmed.find(',') != trimmed.npos) return std::string(trimmed);
  return EvalText(form, raw);
}

}  // namespace sora
