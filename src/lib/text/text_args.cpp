// Argument helpers shared by the text command handlers.
#include "lib/text/text_args.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/exec/handler_api.hpp"
#include "core/words/word_table.hpp"

namespace sora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::int64_t TruncateToInt64(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0L) return INT64_MAX;
  if (value <= -9223372036854775808.0L) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

std::int64_t PopInteger(TfrmSora& form) {
  try {
    // Only std::invalid_argument is caught; any other exception from PopNumber still propagates.
    // For example, -3.9 gives -3.
    return TruncateToInt64(PopNumber(form));
  } catch (const std::invalid_argument&) {
    return 0;  // "." alone is no number
  }
}

bool IsNumberText(std::string_view input) {
  const std::string folded = FoldFullWidthAscii(input);
  const std::string_view text = TrimControl(folded);
  if (text.empty()) return false;
  std::size_t pos = 0;
  if (text[0] == '$') {
    // "$1F" stops at pos 3, which equals the size, so it is true; "$" alone stops at pos 1, so it
    // is false.
    for (pos = 1; pos < text.size() && IsHexDigit(text[pos]);) ++pos;
    return pos > 1 && pos == text.size();
  }
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  const std::size_t digits_start = pos;
  while (pos < text.size() && (IsDigit(text[pos]) || text[pos] == ',')) ++pos;
  // Commas are accepted anywhere among the integer digits, so "1,234.5" passes.
  bool digits = pos > digits_start;
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction = ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    // Digits on either side of the point are enough: ".5" and "5." pass, and "." alone does not.
    digits = digits || pos > fraction;
  }
  if (!digits) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t exponent = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    // An exponent mark needs at least one digit after it, so "1e" and "1e+" are rejected.
    if (pos == exponent) return false;
  }
  return pos == text.size();
}

THashNode* VariableNamed(TfrmSora& form, std::string_view token) {
  THashNode* word = form.Base().Words.FindScoped(UnquoteName(std::string(token)));
  // A word that exists but is not of kVariableWord kind also gives null.
  return word && word->Kind == kVariableWord ? word : nullptr;
}

}  // namespace sora
