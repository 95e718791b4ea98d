// The wildcard and mask matchers: the input is a pattern, a NUL, a subject.
// A malformed pattern is rejected with WildcardError, the message scripts see.
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"
#include "lib/text/wildcard.hpp"

SORA_FUZZ_TARGET(pattern) {
  const auto [pattern, subject] = sora::fuzz::SplitAtNul(sora::fuzz::AsText(data, size));
  try {
    const sora::WildcardResult result = sora::WildcardMatch(pattern, subject);
    (void)result;
    sora::WildcardEquals(subject, pattern);
  } catch (const sora::WildcardError&) {
  }
  sora::MaskMatch(subject, pattern);
  sora::HasWildcardChars(subject, pattern);
  return 0;
}
