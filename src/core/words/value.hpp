// Values: numbers as text and back, type tags, quoting a value as a literal.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace sora {

// The numeric view of a text: half-width folded, commas removed, "$" hex,
// the longest decimal prefix, anything else 0.  A prefix that is a lone "."
// throws std::invalid_argument, as converting "." fails on the platform.
long double StrToValue(std::string_view text);

// Length of the exponent at the start of text ("E" or "e", an optional sign,
// digits) that belongs to the number written before it; 0 when it does not.
// One rule for numbers read from values and from the program: computed
// numbers are written 1E15 and 1E-5 and read back as themselves, and after a
// fraction any exponent counts (1.0e5); a lower-case e with no sign right
// after whole digits ends the number (1e5 is 1).
std::size_t ExponentLength(std::string_view text, bool after_fraction);

// Whole numbers are told and taken with std::llrint, which rounds in the
// current mode (to nearest) in one instruction.  std::trunc and casts of a
// long double switch the x87 rounding mode there and back, and each switch
// stalls the floating-point unit: in a numeric loop those switches took
// more time than all the rest.

// A whole number below 10^15 in magnitude: NumberToText writes it as plain
// digits and StrToValue reads them back as the same number.
inline bool IsPlainWhole(long double value) {
  return std::fabs(value) < 1e15L && static_cast<long double>(std::llrint(value)) == value;
}

// IsPlainWhole for a whole number held as an integer.
inline bool IsPlainWholeInteger(std::int64_t value) {
  constexpr std::int64_t kLimit = 1'000'000'000'000'000;
  return value < kLimit && value > -kLimit;
}

// value without its fraction, toward zero; for magnitudes below 9.2e18.
inline std::int64_t TruncatedWhole(long double value) {
  std::int64_t whole = std::llrint(value);
  const long double back = static_cast<long double>(whole);
  if (value >= 0 ? back > value : back < value) whole += value >= 0 ? -1 : 1;
  return whole;
}

// Whether value loses everything when its fraction is cut (std::trunc gives
// 0): what a condition or a loop's test reads as false.  NaN is not.
inline bool TruncatesToZero(long double value) { return std::fabs(value) < 1; }

// A whole number's digits, as NumberToText writes a plain whole number.
std::string WholeToText(std::int64_t value);

// A computed number as text: 15 significant digits, fixed notation for
// magnitudes from 0.0001 below 10^15, otherwise "1.5E20" / "1E-5".
std::string NumberToText(long double value);

// Sets a type tag.  Tags are mostly one letter ("e", "s"), written over the
// old one in place; any other is written only when it changes.
void SetOtherTag(std::string& tag, std::string_view value);
inline void SetTag(std::string& tag, std::string_view value) {
  if (value.size() == 1 && tag.size() == 1) tag[0] = value[0];
  else SetOtherTag(tag, value);
}

// The tag of a value read through an index: "e" for digits and commas (or
// "$" hex), "s" otherwise.
std::string_view TagOfText(std::string_view text);

// The back-quoted literal that reads back as the same text.
std::string QuoteLiteral(std::string_view text);
// Whether QuoteLiteral(text), read as NUL-terminated text, is one literal up
// to its end: not when text holds a NUL, or ends with a lead byte that
// would take the closing quote as its second byte.
bool QuotesAsOneLiteral(std::string_view text);

// Folds full-width digits, letters, signs and the full-width space to ASCII
// (the mapping numbers and tags are read through).
std::string FoldFullWidthAscii(std::string_view text);

}  // namespace sora
