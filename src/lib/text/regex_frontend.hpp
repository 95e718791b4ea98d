// Perl-style m//, s///, tr/// and split expressions over Shift-JIS text.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// An expression the engine rejects; what() is the engine's message.
class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Expressions work on the Shift-JIS bytes directly: a character is never cut,
// so "\\" in a pattern never matches the second byte of ソ or 表.
//
// Match and split take "m/pattern/flags" (any punctuation as delimiter,
// brackets in pairs), "split/pattern/flags" for split, or a bare pattern.
// Flags: i (ignore case), m (^ and $ at every line), s (. matches line
// breaks), x (spaces and comments in the pattern), g (every match); k and o
// are accepted and change nothing.

struct RegexMatchResult {
  // The whole match and each group, for the first match, or with g for
  // every match in turn.  Groups that took no part are empty.
  std::vector<std::string> items;
  // Groups + 1 for one match; with g the number of items; 0 without a match.
  int matchCount = 0;
};
RegexMatchResult RegexMatch(std::string_view target, std::string_view expression);

// The pieces between the matches, at most limit of them (the last holds
// the rest).  An empty match splits between characters; an empty target
// has no pieces.
std::vector<std::string> RegexSplit(std::string_view target, std::string_view expression, std::size_t limit);

struct RegexReplaceResult {
  std::string text;
  int matchCount = 0;
};
// "s/pattern/replacement/flags": the replacement may use $&, $0 - $99,
// ${n}, \1 - \9 and the escapes \n \r \t \\ \$.  Without g only the first
// match is replaced.  matchCount: groups + 1 of the last match, 0 when
// nothing matched.
RegexReplaceResult RegexSubstitute(std::string_view target, std::string_view expression);

// "tr/list/list/flags" (or y///): characters and ranges such as ぁ-ん; flags
// c (complement), d (delete characters without a replacement), s (squeeze
// runs).  matchCount: the number of characters found.
RegexReplaceResult RegexTranslate(std::string_view target, std::string_view expression);

}  // namespace sora
