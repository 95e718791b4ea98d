// Values: numbers as text and back, type tags, quoting a value as a literal.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// The numeric view of a text: half-width folded, commas removed, "$" hex,
// the longest decimal prefix, anything else 0.  A prefix that is a lone "."
// throws std::invalid_argument, as converting "." fails on the platform.
long double StrToValue(std::string_view text);

// A computed number as text: 15 significant digits, fixed notation for
// magnitudes from 0.0001 below 10^15, otherwise "1.5E20" / "1E-5".
std::string NumberToText(long double value);

// The tag of a value read through an index: "e" for digits and commas (or
// "$" hex), "s" otherwise.
std::string_view TagOfText(std::string_view text);

// The back-quoted literal that reads back as the same text.
std::string QuoteLiteral(std::string_view text);

// Folds full-width digits, letters, signs and the full-width space to ASCII
// (the mapping numbers and tags are read through).
std::string FoldFullWidthAscii(std::string_view text);

}  // namespace sora
