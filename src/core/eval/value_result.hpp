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
  std::int64_t whole = 0;  // below 10^15 in magnitude
  bool isWhole = false;

  void SetWhole(std::int64_t n) {
    whole = n;
    isWhole = true;
  }
  void SetText(std::string value) {
    text = std::move(value);
    isWhole = false;
  }
  // A word's value: its whole number, or its text.
  void SetValueOf(const THashNode& word) {
    std::int64_t number;
    if (word.WholeInteger(number)) SetWhole(number);
    else SetText(word.GetValue());
  }
  std::string& Text() {
    if (isWhole) {
      text = WholeToText(whole);
      isWhole = false;
    }
    return text;
  }
  std::string TakeText() { return std::move(Text()); }
};

}  // namespace sora
