// Formatting numbers as text: currency with thousands separators, and printf-style patterns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

// The number in value with thousands separators: two decimals when value
// holds ".", none otherwise (rounded half away from zero, after rounding to
// four decimals first).
std::string FormatCurrency(std::string_view value);

// Applies a pattern with one directive for value: "%" [index ":"] ["-"]
// [width] ["." precision] type, with d (integer; precision = minimum digits),
// f, e, g, n, m (real; precision = decimals, significant digits for g), s
// (text; precision = maximum bytes) and "%%".  The value is passed as a real
// when the pattern holds "f" or "m", else as an integer when it holds "d",
// else as text; a directive that does not fit it, or a second directive,
// makes the whole format fail (nullopt).
std::optional<std::string> FormatWithPattern(std::string_view value, std::string_view pattern);

}  // namespace sora
