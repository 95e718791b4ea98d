// The wildcard language of マッチ and the table searches, and the simple "*"/"?" mask of table conditions.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// A pattern the wildcard compiler rejects; what() is the message.
class WildcardError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WildcardResult {
  bool matched = false;
  std::string matchedPart;            // the subject from its start to where the match ended
  std::string rest;                   // the subject after that
  std::vector<std::string> captures;  // the texts of the "(" ... ")" groups, in order
};

// A compiled wildcard pattern.  Literal characters, "?" (any one character,
// or the end), "*" (the shortest run that lets the rest match), "#" (a
// digit), "[...]" classes (with "!" negation and the run modes "*" and "+"
// and the word-list mode "="), "(" ")" captures; "\n", "\t" and "\x" escapes.
// Matching is anchored at the start of the subject and need not reach its
// end.  Compile once and match many subjects.
class WildcardPattern {
 public:
  // Throws WildcardError for a malformed class.
  explicit WildcardPattern(std::string_view pattern);

  WildcardResult Match(std::string_view subject) const;
  // True when the subject is not empty and the match covers all of it.
  bool MatchesWhole(std::string_view subject) const;

  enum class Kind : std::uint8_t { Char, Question, Asterisk, Digit, Class, OpenCapture, CloseCapture };
  struct Range {
    std::uint32_t low;
    std::uint32_t high;
  };
  struct Element {
    Kind kind = Kind::Char;
    std::string text;                // Char: the character; run classes: the literal that ends the run
    bool negated = false;            // Class
    char mode = 0;                   // Class: 0 (one character), '*', '+' or '='
    std::vector<Range> ranges;       // Class modes 0, '*', '+'
    std::vector<std::string> words;  // Class mode '=', in trial order
  };

 private:
  struct State;
  bool MatchFrom(std::size_t element, const std::vector<std::string_view>& chars, State& state) const;
  bool MatchClass(const Element& element, const std::vector<std::string_view>& chars, std::size_t& pos) const;

  std::vector<Element> elements_;
};

// Compiles and matches once.
WildcardResult WildcardMatch(std::string_view pattern, std::string_view subject);

// Whole-text matching as the table commands use it.
bool WildcardEquals(std::string_view subject, std::string_view pattern);

// True when the text contains one of the characters that make a search
// value a wildcard pattern (from the given set, e.g. "*?[" or "*?").
bool HasWildcardChars(std::string_view text, std::string_view set);

// The simple mask of table conditions: "?" matches any one character (and
// the end of the text), "*" any run; ASCII letters compare without case;
// mask and text must both be used up.
bool MaskMatch(std::string_view text, std::string_view mask);

}  // namespace sora
