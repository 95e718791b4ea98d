// The wildcard compiler and matcher, and the simple mask.
#include "lib/text/wildcard.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "base/sjis.hpp"
#include "core/exec/messages.hpp"

namespace sora {
namespace {

using Element = WildcardPattern::Element;
using Kind = WildcardPattern::Kind;

std::uint32_t CodeOf(std::string_view character) {
  if (character.size() == 2)
    return static_cast<std::uint32_t>(static_cast<unsigned char>(character[0])) * 256 +
           static_cast<unsigned char>(character[1]);
  return character.empty() ? 0 : static_cast<unsigned char>(character[0]);
}

// The subject as a list of whole characters.
std::vector<std::string_view> SplitChars(std::string_view text) {
  std::vector<std::string_view> chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    chars.push_back(text.substr(i, length));
    i += length;
  }
  return chars;
}

Element CharElement(std::string_view character) {
  Element element;
  element.text = character;
  return element;
}

Element KindElement(Kind kind) {
  Element element;
  element.kind = kind;
  return element;
}

// The items of a range class body: characters and ranges "a-z" in either
// order; "\n" stands for 10-13 and "\t" for 9.
std::vector<WildcardPattern::Range> ParseRanges(std::string_view body) {
  std::vector<WildcardPattern::Range> ranges;
  std::size_t i = 0;
  while (i < body.size()) {
    if (body[i] == '\\') {
      const char next = i + 1 < body.size() ? body[i + 1] : '\0';
      if (next == 'n') ranges.push_back({10, 13});
      else if (next == 't') ranges.push_back({9, 9});
      else throw WildcardError(std::string(msg::kWildcardEscapeInClass));
      i += 2;
      continue;
    }
    const std::size_t length = CharLengthAt(body, i);
    const std::uint32_t low = CodeOf(body.substr(i, length));
    i += length;
    if (i + 1 < body.size() && body[i] == '-' && body[i + 1] != '\\') {
      const std::size_t high_length = CharLengthAt(body, i + 1);
      const std::uint32_t high = CodeOf(body.substr(i + 1, high_length));
      ranges.push_back({std::min(low, high), std::max(low, high)});
      i += 1 + high_length;
    } else {
      ranges.push_back({low, low});
    }
  }
  return ranges;
}

// Word-list classes try their words in a fixed order: for each position,
// the first shortest of the words after it is moved to the front (at the
// last position, the word there).  With two words this keeps their order.
std::vector<std::string> OrderWords(std::vector<std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t pick = i;
    if (i + 1 < words.size()) {
      pick = i + 1;
      for (std::size_t j = i + 2; j < words.size(); ++j)
        if (CountChars(words[j]) < CountChars(words[pick])) pick = j;
    }
    std::string word = std::move(words[pick]);
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(pick));
    words.insert(words.begin(), std::move(word));
  }
  return words;
}

std::vector<std::string> SplitWords(std::string_view body) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < body.size();) {
    const std::size_t length = CharLengthAt(body, i);
    if (length == 1 && body[i] == '|') {
      words.push_back(std::move(word));
      word.clear();
    } else {
      word.append(body, i, length);
    }
    i += length;
  }
  words.push_back(std::move(word));
  return words;
}

// Reads "[" ... "]" starting after the "["; pos moves past the "]" (or to
// the end when the class is not closed).
Element ParseClass(std::string_view pattern, std::size_t& pos) {
  Element element;
  element.kind = Kind::Class;
  if (pos < pattern.size() && pattern[pos] == '!') {
    element.negated = true;
    ++pos;
  }
  if (pos < pattern.size() && (pattern[pos] == '*' || pattern[pos] == '+' || pattern[pos] == '=')) {
    element.mode = pattern[pos];
    ++pos;
  }
  const std::size_t start = pos;
  while (pos < pattern.size() && pattern[pos] != ']') {
    // An escape takes the whole next character with it (whose trail byte
    // may look like "]").
    if (pattern[pos] == '\\' && element.mode != '=' && pos + 1 < pattern.size() && pattern[pos + 1] != ']') {
      pos += 1 + CharLengthAt(pattern, pos + 1);
      continue;
    }
    pos += CharLengthAt(pattern, pos);
  }
  const std::string_view body = pattern.substr(start, pos - start);
  if (pos < pattern.size()) ++pos;
  if (element.mode == '=') element.words = OrderWords(SplitWords(body));
  else element.ranges = ParseRanges(body);
  return element;
}

bool InRanges(const std::vector<WildcardPattern::Range>& ranges, std::uint32_t code) {
  for (const auto& range : ranges)
    if (code >= range.low && code <= range.high) return true;
  return false;
}

}  // namespace

WildcardPattern::WildcardPattern(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const std::size_t length = CharLengthAt(pattern, i);
    if (length == 2) {
      elements_.push_back(CharElement(pattern.substr(i, 2)));
      i += 2;
      continue;
    }
    ++i;
    switch (c) {
      case '\\':
        if (i >= pattern.size()) {
          elements_.push_back(CharElement("\\"));
        } else if (pattern[i] == 'n') {
          elements_.push_back(CharElement("\r"));
          elements_.push_back(CharElement("\n"));
          ++i;
        } else if (pattern[i] == 't') {
          elements_.push_back(CharElement("\t"));
          ++i;
        } else {
          const std::size_t escaped = CharLengthAt(pattern, i);
          elements_.push_back(CharElement(pattern.substr(i, escaped)));
          i += escaped;
        }
        break;
      case '?': elements_.push_back(KindElement(Kind::Question)); break;
      case '*': elements_.push_back(KindElement(Kind::Asterisk)); break;
      case '#': elements_.push_back(KindElement(Kind::Digit)); break;
      case '(': elements_.push_back(KindElement(Kind::OpenCapture)); break;
      case ')': elements_.push_back(KindElement(Kind::CloseCapture)); break;
      case '[': elements_.push_back(ParseClass(pattern, i)); break;
      default: elements_.push_back(CharElement(pattern.substr(i - 1, 1))); break;
    }
  }
  // A run class stops at the literal that follows it, so one must follow.
  for (std::size_t k = 0; k < elements_.size(); ++k) {
    Element& run = elements_[k];
    if (run.kind != Kind::Class || (run.mode != '*' && run.mode != '+')) continue;
    std::size_t next = k + 1;
    while (next < elements_.size() &&
           (elements_[next].kind == Kind::OpenCapture || elements_[next].kind == Kind::CloseCapture))
      ++next;
    if (next == elements_.size() || elements_[next].kind != Kind::Char)
      throw WildcardError(std::string(msg::kWildcardAfterRun));
    run.text = elements_[next].text;
  }
}

// Whether the pattern from an element on matches from a position.  That
// depends on nothing else (captures only record), so each answer found by a
// trial is remembered: a pattern with many stars then tries each element at
// each position once instead of exponentially often.
class WildcardTrials {
 public:
  WildcardTrials(std::size_t elements, std::size_t positions) : positions_(positions) {
    if (elements <= kDenseLimit / positions) {
      known_.assign(elements * positions, false);
      matches_.assign(elements * positions, false);
    }
  }
  std::optional<bool> Answer(std::size_t element, std::size_t pos) const {
    const std::size_t key = element * positions_ + pos;
    if (known_.empty()) {
      const auto it = sparse_.find(key);
      return it == sparse_.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    return known_[key] ? std::optional<bool>(matches_[key]) : std::nullopt;
  }
  void Remember(std::size_t element, std::size_t pos, bool matches) {
    const std::size_t key = element * positions_ + pos;
    if (known_.empty()) {
      sparse_.emplace(key, matches);
    } else {
      known_[key] = true;
      matches_[key] = matches;
    }
  }

 private:
  static constexpr std::size_t kDenseLimit = std::size_t{1} << 26;  // answers kept densely
  std::size_t positions_;
  std::vector<bool> known_;
  std::vector<bool> matches_;
  std::unordered_map<std::size_t, bool> sparse_;
};

struct WildcardPattern::State {
  std::size_t pos = 0;
  bool capturing = true;
  std::size_t captureStart = 0;
  std::size_t furthest = 0;  // end of the last capture, +1 (0 = none yet)
  std::vector<std::string>* captures = nullptr;
  std::string_view subject;
  std::shared_ptr<WildcardTrials> trials;  // made at the first star tried
};

bool WildcardPattern::MatchClass(const Element& element, const std::vector<std::string_view>& chars,
                                 std::size_t& pos) const {
  const std::size_t count = chars.size();
  if (element.mode == '=') {
    for (const std::string& word : element.words) {
      const std::size_t length = CountChars(word);
      if (pos + length > count) continue;
      std::string_view continued;
      if (length > 0) {
        const char* begin = chars[pos].data();
        const char* end = chars[pos + length - 1].data() + chars[pos + length - 1].size();
        continued = std::string_view(begin, static_cast<std::size_t>(end - begin));
      }
      if (continued == word) {
        if (element.negated) return false;
        pos += length;
        return true;
      }
    }
    if (!element.negated || pos >= count) return false;
    ++pos;
    return true;
  }
  auto inClass = [&](std::string_view character) { return InRanges(element.ranges, CodeOf(character)) != element.negated; };
  if (element.mode == 0) {
    if (pos >= count || !inClass(chars[pos])) return false;
    ++pos;
    return true;
  }
  std::size_t run = 0;
  while (pos < count && chars[pos] != element.text && inClass(chars[pos])) {
    ++pos;
    ++run;
  }
  return element.mode == '*' || run > 0;
}

bool WildcardPattern::MatchFrom(std::size_t first, const std::vector<std::string_view>& chars, State& state) const {
  const std::size_t count = chars.size();
  for (std::size_t k = first; k < elements_.size(); ++k) {
    const Element& element = elements_[k];
    switch (element.kind) {
      case Kind::Char:
        if (state.pos >= count || chars[state.pos] != element.text) return false;
        ++state.pos;
        break;
      case Kind::Question:
        if (state.pos < count) ++state.pos;
        break;
      case Kind::Digit:
        if (state.pos >= count || chars[state.pos][0] < '0' || chars[state.pos][0] > '9') return false;
        ++state.pos;
        break;
      case Kind::Class:
        if (!MatchClass(element, chars, state.pos)) return false;
        break;
      case Kind::OpenCapture:
        state.captureStart = state.pos;
        break;
      case Kind::CloseCapture:
        if (state.capturing && state.pos + 1 > state.furthest) {
          if (state.captures) {
            const auto offset = [&](std::size_t i) {
              return i < count ? static_cast<std::size_t>(chars[i].data() - state.subject.data()) : state.subject.size();
            };
            const std::size_t from = offset(state.captureStart);
            state.captures->emplace_back(state.subject.substr(from, offset(state.pos) - from));
          }
          state.furthest = state.pos + 1;
        }
        break;
      case Kind::Asterisk: {
        const bool last = k + 1 == elements_.size();
        const bool closesOnly = k + 2 == elements_.size() && elements_[k + 1].kind == Kind::CloseCapture;
        if (last || closesOnly) {
          state.pos = count;
          break;
        }
        // Find the first position from which the rest matches, trying it
        // without recording captures; the rest then runs again for real.
        if (!state.trials) state.trials = std::make_shared<WildcardTrials>(elements_.size(), count + 1);
        std::size_t found = count + 1;
        for (std::size_t p = state.pos; p <= count; ++p) {
          std::optional<bool> matches = state.trials->Answer(k + 1, p);
          if (!matches) {
            State trial = state;
            trial.capturing = false;
            trial.captures = nullptr;
            trial.pos = p;
            if (elements_[k + 1].kind == Kind::OpenCapture) trial.captureStart = p;
            matches = MatchFrom(k + 1, chars, trial);
            state.trials->Remember(k + 1, p, *matches);
          }
          if (*matches) {
            found = p;
            break;
          }
        }
        if (found > count) return false;
        state.pos = found;
        break;
      }
    }
  }
  return true;
}

WildcardResult WildcardPattern::Match(std::string_view subject) const {
  const std::vector<std::string_view> chars = SplitChars(subject);
  WildcardResult result;
  State state;
  state.captures = &result.captures;
  state.subject = subject;
  if (!MatchFrom(0, chars, state)) {
    result.captures.clear();
    return result;
  }
  const std::size_t end = state.pos < chars.size()
                              ? static_cast<std::size_t>(chars[state.pos].data() - subject.data())
                              : subject.size();
  result.matched = true;
  result.matchedPart = subject.substr(0, end);
  result.rest = subject.substr(end);
  return result;
}

bool WildcardPattern::MatchesWhole(std::string_view subject) const {
  if (subject.empty()) return false;
  const std::vector<std::string_view> chars = SplitChars(subject);
  State state;
  state.subject = subject;
  return MatchFrom(0, chars, state) && state.pos == chars.size();
}

WildcardResult WildcardMatch(std::string_view pattern, std::string_view subject) {
  return WildcardPattern(pattern).Match(subject);
}

bool WildcardEquals(std::string_view subject, std::string_view pattern) {
  return WildcardPattern(pattern).MatchesWhole(subject);
}

bool HasWildcardChars(std::string_view text, std::string_view set) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    if (length == 1 && set.find(text[i]) != std::string_view::npos) return true;
    i += length;
  }
  return false;
}

namespace {

std::vector<std::string_view> UpperChars(std::string_view text, std::string& storage) {
  storage.assign(text);
  for (std::size_t i = 0; i < storage.size();) {
    const std::size_t length = CharLengthAt(storage, i);
    if (length == 1 && storage[i] >= 'a' && storage[i] <= 'z') storage[i] = static_cast<char>(storage[i] - 'a' + 'A');
    i += length;
  }
  return SplitChars(storage);
}

}  // namespace

bool MaskMatch(std::string_view text, std::string_view mask) {
  std::string text_storage;
  std::string mask_storage;
  const auto t = UpperChars(text, text_storage);
  const auto m = UpperChars(mask, mask_storage);
  const std::size_t n = t.size();
  // matches[j]: the mask from position i on matches the text from j on;
  // filled from the end of the mask backwards.
  std::vector<char> matches(n + 1, 0);
  matches[n] = 1;
  std::vector<char> next(n + 1, 0);
  for (std::size_t i = m.size(); i-- > 0;) {
    for (std::size_t j = n + 1; j-- > 0;) {
      if (m[i] == "*") {
        next[j] = matches[j] || (j < n && next[j + 1]);
      } else if (m[i] == "?") {
        next[j] = j < n ? matches[j + 1] : matches[j];
      } else {
        next[j] = j < n && t[j] == m[i] && matches[j + 1];
      }
    }
    matches.swap(next);
  }
  return matches[0] != 0;
}

}  // namespace sora
