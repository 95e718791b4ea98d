// The regular-expression front end: the input is an expression, a NUL, a
// target text.  Rejected expressions are expected; nothing else may escape.
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "lib/text/regex_frontend.hpp"

SORA_FUZZ_TARGET(regex) {
  const auto [expression, target] = sora::fuzz::SplitAtNul(sora::fuzz::AsText(data, size));
  try {
    sora::RegexMatch(target, expression);
  } catch (const sora::RegexError&) {
  }
  try {
    sora::RegexSplit(target, expression, 16);
  } catch (const sora::RegexError&) {
  }
  try {
    sora::RegexSubstitute(target, expression);
  } catch (const sora::RegexError&) {
  }
  try {
    sora::RegexTranslate(target, expression);
  } catch (const sora::RegexError&) {
  }
  return 0;
}
