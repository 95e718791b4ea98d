// ValueResult: what evaluating a value text gives, a text or a whole number
// whose digits are not written yet.
#pragma once

#include <cmath>
#include <string>
#include <utility>

#include "core/words/value.hpp"

namespace sora {

// A whole number below 10^15 in magnitude: NumberToText writes it as plain
// digits and StrToValue reads them back as the same number.
inline bool IsPlainWhole(long double n) { return std::fabs(n) < 1e15L && n == std::trunc(n); }

// The result of a value text.  A whole number is kept as a number so that a
// variable can take it without its digits being written and read again;
// Text writes them when the text is wanted.
struct ValueResult {
  std::string text;
  long double whole = 0;
  bool isWhole = false;

  void SetWhole(long double n) {
    whole = n == 0 ? 0.0L : n;  // "0" reads back without a sign
    isWhole = true;
  }
  void SetText(std::string value) {
    text = std::move(value);
    isWhole = false;
  }
  std::string& Text() {
    if (isWhole) {
      text = NumberToText(whole);
      isWhole = false;
    }
    return text;
  }
  std::string TakeText() { return std::move(Text()); }
};

}  // namespace sora
