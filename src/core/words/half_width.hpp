// TConvToHalf: folding full-width letters, digits and symbols to their half-width forms.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class TConvToHalf {
 public:
  // The replacement for one character (one or two bytes), or the character
  // itself.  、 becomes ",", 。 becomes ";", the string brackets become the
  // two delimiters, ≠ becomes "<>".
  static std::string_view ToHalf(std::string_view character);
  // ToHalf applied to every character of a text.
  static std::string ToHalfText(std::string_view text);
};

}  // namespace sora
