// ValueResult: what evaluating a value text gives, a text or a whole number
// whose digits are not written yet.
#pragma once

#include <string>
#include <utility>

#include "core/words/value.hpp"
#include "core/words/word.hpp"

namespace sora {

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
  // A word's value: its whole number, or its text.
  void SetValueOf(const THashNode& word) {
    long double number;
    if (word.WholeNumber(number)) SetWhole(number);
    else SetText(word.GetValue());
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
