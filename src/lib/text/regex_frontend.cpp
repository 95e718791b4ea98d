// Perl-style expressions on Shift-JIS text, run by Oniguruma with its Shift-JIS encoding.
#include "lib/text/regex_frontend.hpp"

#include <oniguruma.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/sjis.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"

namespace sora {
namespace {

// ---------------------------------------------------------------------------
// Reading the m//, s///, tr/// and split// forms.

bool IsDelimiter(char c) {
  // A delimiter is printable ASCII other than space, a backslash, a digit or a letter. For
  // example, '/', '#', '{' and '|' qualify, while 'a' and ' ' do not.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x21 || byte > 0x7E || c == '\\') return false;
  return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// Bracket openers close with their partner. Any other delimiter closes with itself, as in s/a/b/.
char CloserOf(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}

// Reads one part up to its closing delimiter; pos starts after the opening
// one and ends after the closing one.  Escapes are kept as written and take
// a whole character with them; bracket delimiters nest.
bool ReadPart(std::string_view text, std::size_t& pos, char open, char close, std::string& out) {
  // depth counts openers nested inside the part. It only changes for bracket delimiters, so
  // "m{a{2}}" reads the pattern "a{2}".
  int depth = 0;
  while (pos < text.size()) {
    // Only single-byte characters are checked for delimiters and backslashes. A double-byte
    // character is copied whole, so its trail byte is never taken for one of them.
    const std::size_t length = CharLengthAt(text, pos);
    const char c = text[pos];
    // A backslash keeps the following character, whole, in the part, so "m/a\/b/" reads the
    // pattern "a\/b". A backslash that is the last byte is copied as an ordinary character.
    if (length == 1 && c == '\\' && pos + 1 < text.size()) {
      const std::size_t escaped = CharLengthAt(text, pos + 1);
      out.append(text, pos, 1 + escaped);
      pos += 1 + escaped;
      continue;
    }
    if (length == 1) {
      if (open != close && c == open) {
        ++depth;
      } else if (c == close) {
        // Only a closer at depth zero ends the part, and pos is left just past it.
        if (depth == 0) {
          ++pos;
          return true;
        }
        --depth;
      }
    }
    out.append(text, pos, length);
    pos += length;
  }
  // The text ran out before a closer was found. out holds what was read so far.
  return false;
}

// replacement stays empty for one-part forms. flags is everything after the last delimiter,
// unchecked.
struct Expression {
  std::string pattern;
  std::string replacement;
  std::string flags;
};

// NotThisForm means the prefix is absent or is not followed by a delimiter. PatternOpen means the
// first part has no closer. ReplacementOpen means the second part is missing or has no closer.
enum class Form { NotThisForm, PatternOpen, ReplacementOpen, Ok };

Form ParseForm(std::string_view text, std::string_view prefix, bool twoParts, Expression& out) {
  // The text must be longer than the prefix, so "s" alone is NotThisForm rather than PatternOpen.
  if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix || !IsDelimiter(text[prefix.size()]))
    return Form::NotThisForm;
  const char open = text[prefix.size()];
  const char close = CloserOf(open);
  std::size_t pos = prefix.size() + 1;
  if (!ReadPart(text, pos, open, close, out.pattern)) return Form::PatternOpen;
  // With bracket delimiters, the second part has its own opener, which may follow blanks, as in
  // "s{a} {b}g". With a single delimiter, it starts right after the first closer, as in "s/a/b/g".
  if (twoParts) {
    if (open != close) {
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      if (pos >= text.size() || text[pos] != open) return Form::ReplacementOpen;
      ++pos;
    }
    if (!ReadPart(text, pos, open, close, out.replacement)) return Form::ReplacementOpen;
  }
  // Whatever follows the last closer becomes the flags, and callers check them.
  out.flags = text.substr(pos);
  return Form::Ok;
}

// Throws on the first flag that is not allowed, naming that flag. Empty flags pass.
void CheckFlags(std::string_view flags, std::string_view allowed) {
  for (char flag : flags)
    if (allowed.find(flag) == std::string_view::npos) throw RegexError(Format(msg::kRegexUnknownModifier, std::string(1, flag)));
}

// True for empty flags as well.
bool KnownFlags(std::string_view flags, std::string_view allowed) {
  return flags.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kMatchFlags = "imsxgko";

// A match or split expression: the written form, or a bare pattern.  A
// leading "m" only starts the m// form when what follows really is one
// ("m/" always is), so patterns such as "mail", "m.+" or "m.a.b" stay
// patterns.
Expression ParseMatchExpression(std::string_view text, std::string_view prefix) {
  // Tries the caller's prefix (for example "split") and then "m". An empty prefix is skipped, so
  // RegexMatch only tries "m".
  for (std::string_view form : {prefix, std::string_view("m")}) {
    if (form.empty()) continue;
    Expression expression;
    const Form status = ParseForm(text, form, false, expression);
    // slash is true only when the form is followed directly by '/'.
    const bool slash = text.size() > form.size() && text.substr(0, form.size()) == form && text[form.size()] == '/';
    // A form that does not start with "/" is kept only when all its flags are known. For "m.a.b",
    // '.' is the delimiter, the pattern is "a" and the flags are "b". Because 'b' is unknown, the
    // whole text falls through to a bare pattern.
    if (status == Form::Ok && (slash || KnownFlags(expression.flags, kMatchFlags))) {
      CheckFlags(expression.flags, kMatchFlags);
      return expression;
    }
    // Only an unclosed "m/..." or "split/..." is an error. An unclosed form with another
    // delimiter, such as "m.+", becomes a bare pattern.
    if (status == Form::PatternOpen && slash) throw RegexError(std::string(msg::kRegexNotTerminated));
  }
  Expression bare;
  // A bare pattern has no flags, so it cannot ask for g or i.
  bare.pattern = text;
  return bare;
}

// ---------------------------------------------------------------------------
// The compiled expression.

OnigOptionType OptionsOf(std::string_view flags) {
  // g, k and o add no option. 'm' clears the single-line default of the Perl syntax so that ^ and
  // $ match at line breaks. 's' uses Oniguruma's MULTILINE, under which '.' also matches a
  // newline.
  OnigOptionType options = ONIG_OPTION_NONE;
  for (char flag : flags) {
    if (flag == 'i') options |= ONIG_OPTION_IGNORECASE;
    if (flag == 'm') options |= ONIG_OPTION_NEGATE_SINGLELINE;
    if (flag == 's') options |= ONIG_OPTION_MULTILINE;
    if (flag == 'x') options |= ONIG_OPTION_EXTEND;
  }
  return options;
}

std::string ErrorText(int code, OnigErrorInfo* info) {
  OnigUChar buffer[ONIG_MAX_ERROR_MESSAGE_LEN];
  // Compile errors pass the error info so that the message can name the offending part. Search
  // errors pass none. A negative length gives an empty message.
  const int length = info ? onig_error_code_to_str(buffer, code, info) : onig_error_code_to_str(buffer, code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length > 0 ? length : 0));
}

void InitialiseEngine() {
  // The static local runs the lambda once per process, even when Regex objects are first built
  // from several threads, and registers only Shift-JIS.
  static const bool done = [] {
    OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
    onig_initialize(encodings, 1);
    return true;
  }();
  (void)done;
}

// A half-open byte range [begin, end) in the target.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// Owns a compiled expression and one match region that every Search reuses. Group and GroupText
// read the region of the last successful Search, so they are only meaningful after one. Copying is
// deleted because the object owns both engine handles.
class Regex {
 public:
  Regex(std::string_view pattern, std::string_view flags) {
    InitialiseEngine();
    OnigErrorInfo info;
    const auto* begin = reinterpret_cast<const OnigUChar*>(pattern.data());
    // Compiled with Perl syntax over Shift-JIS bytes, using the options mapped from the flags.
    const int code = onig_new(&regex_, begin, begin + pattern.size(), OptionsOf(flags), ONIG_ENCODING_SJIS,
                              ONIG_SYNTAX_PERL, &info);
    if (code != ONIG_NORMAL) {
      regex_ = nullptr;
      throw RegexError(ErrorText(code, &info));
    }
    // The region is only allocated after a successful compile.
    region_ = onig_region_new();
  }
  ~Regex() {
    // Passing 1 frees the region structure itself as well as its arrays.
    if (region_) onig_region_free(region_, 1);
    if (regex_) onig_free(regex_);
  }
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Counts capture groups only. The whole match, group 0, is not included.
  int Groups() const { return onig_number_of_captures(regex_); }

  // Searches from byte from on; false when there is no further match.
  bool Search(std::string_view text, std::size_t from) {
    const auto* start = reinterpret_cast<const OnigUChar*>(text.data());
    const auto* end = start + text.size();
    // The whole text is passed as the subject and from is only the search start, so anchors and
    // lookbehind still see the bytes before from.
    const int found = onig_search(regex_, start, end, start + from, end, region_, ONIG_OPTION_NONE);
    if (found == ONIG_MISMATCH) return false;
    // Any other negative code is an engine failure rather than a mismatch.
    if (found < 0) throw RegexError(ErrorText(found, nullptr));
    return true;
  }

  // The span of group g of the last match (0 = the whole match); an empty
  // span at 0 for a group that took no part.
  Span Group(int g) const {
    // Groups beyond the region, or groups that took no part (begin -1), give an empty span.
    if (g >= region_->num_regs || region_->beg[g] < 0) return {0, 0};
    return {static_cast<std::size_t>(region_->beg[g]), static_cast<std::size_t>(region_->end[g])};
  }
  std::string GroupText(std::string_view text, int g) const {
    const Span span = Group(g);
    return std::string(text.substr(span.begin, span.end - span.begin));
  }

 private:
  OnigRegex regex_ = nullptr;
  OnigRegion* region_ = nullptr;
};

// Where the next search starts after a match: after it, or one whole
// character further after an empty match (so the loop always moves on).
std::size_t NextStart(std::string_view text, Span match) {
  // A non-empty match resumes at its end. An empty match at p resumes at p plus one whole
  // character, 1 or 2 bytes. An empty match at the end gives size + 1, which fails every caller's
  // from <= size test and ends the loop. For example, with "ab", an empty match at 2 gives 3.
  if (match.end > match.begin) return match.end;
  return match.end < text.size() ? match.end + CharLengthAt(text, match.end) : text.size() + 1;
}

// ---------------------------------------------------------------------------
// Replacement texts.

void AppendGroup(std::string& out, const Regex& regex, std::string_view target, int group) {
  // A group number above the group count adds nothing, so "$5" with two groups expands to empty
  // text.
  if (group <= regex.Groups()) out += regex.GroupText(target, group);
}

std::string ExpandReplacement(std::string_view replacement, const Regex& regex, std::string_view target) {
  std::string out;
  for (std::size_t i = 0; i < replacement.size();) {
    const std::size_t length = CharLengthAt(replacement, i);
    const char c = replacement[i];
    // Copied unchanged: a double-byte character, any byte other than '\' or '$', and a '\' or '$'
    // that is the last byte.
    if (length == 2 || (c != '\\' && c != '$') || i + 1 >= replacement.size()) {
      out.append(replacement, i, length);
      i += length;
      continue;
    }
    const char next = replacement[i + 1];
    if (c == '\\') {
      // Only one digit follows a backslash, so "\12" is group 1 followed by "2". "\0" is not a
      // group and gives "0", just as "\\" gives "\" and "\$" gives "$".
      if (next >= '1' && next <= '9') AppendGroup(out, regex, target, next - '0');
      else if (next == 'n') out += '\n';
      else if (next == 'r') out += '\r';
      else if (next == 't') out += '\t';
      else out.append(replacement, i + 1, CharLengthAt(replacement, i + 1));
      // Skips the backslash and the whole character after it.
      i += 1 + CharLengthAt(replacement, i + 1);
      continue;
    }
    // "$": $&, $n, ${n}; anything else is a plain "$".
    if (next == '&') {
      AppendGroup(out, regex, target, 0);
      i += 2;
    } else if (next >= '0' && next <= '9') {
      // Reads at most two digits. For example, "$12x" is group 12 followed by "x", and "$123" is
      // group 12 followed by "3". "$0" is the whole match.
      std::size_t end = i + 1;
      int group = 0;
      while (end < replacement.size() && end < i + 3 && replacement[end] >= '0' && replacement[end] <= '9')
        group = group * 10 + (replacement[end++] - '0');
      AppendGroup(out, regex, target, group);
      i = end;
    } else if (next == '{') {
      // Digits between the braces name the group. Accumulation stops past 1000, so a long number
      // cannot overflow. Empty braces, no closing brace or any non-digit emit a plain "$" and
      // rescan from the brace, so "${a}" gives "${a}".
      const std::size_t close = replacement.find('}', i + 2);
      int group = 0;
      bool digits = close != std::string_view::npos && close > i + 2;
      for (std::size_t k = i + 2; digits && k < close; ++k) {
        if (replacement[k] < '0' || replacement[k] > '9' || group > 1000) digits = false;
        else group = group * 10 + (replacement[k] - '0');
      }
      if (!digits) {
        out += '$';
        ++i;
        continue;
      }
      AppendGroup(out, regex, target, group);
      i = close + 1;
    } else {
      // A "$" followed by anything else is emitted as is, and the next character is read normally.
      out += '$';
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Translation lists.

std::uint32_t CodeAt(std::string_view text, std::size_t pos, std::size_t length) {
  // A double-byte character becomes lead * 256 + trail, so bytes 0x82 0xA0 give 0x82A0. A single
  // byte gives its own value.
  if (length == 2)
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[pos])) * 256 +
           static_cast<unsigned char>(text[pos + 1]);
  return static_cast<unsigned char>(text[pos]);
}

// The inverse of CodeAt: a code above 0xFF is written as two bytes, high byte first.
void AppendCode(std::string& out, std::uint32_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// A code a range may produce: a single byte, or a lead byte with a valid
// trail byte.
bool IsCharacterCode(std::uint32_t code) {
  // Range expansion uses this to skip codes that are not characters. A range from 0x82FC to 0x8340
  // skips 0x82FD to 0x833F, whose trail bytes lie outside 0x40 to 0xFC.
  if (code <= 0xFF) return !IsLeadByte(static_cast<unsigned char>(code));
  const auto lead = static_cast<unsigned char>(code >> 8);
  const auto trail = static_cast<unsigned char>(code & 0xFF);
  return IsLeadByte(lead) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// The characters of a list with its ranges ("a-z", "ぁ-ん") spelled out.
std::vector<std::uint32_t> ExpandList(std::string_view list) {
  std::vector<std::uint32_t> codes;
  // "\n", "\r" and "\t" give control codes. Any other escaped character stands for itself, so "\-"
  // lists a '-' without making a range.
  auto readOne = [&](std::size_t& i) -> std::uint32_t {
    std::size_t length = CharLengthAt(list, i);
    if (length == 1 && list[i] == '\\' && i + 1 < list.size()) {
      ++i;
      length = CharLengthAt(list, i);
      const char c = list[i];
      i += length;
      if (length == 1 && c == 'n') return '\n';
      if (length == 1 && c == 'r') return '\r';
      if (length == 1 && c == 't') return '\t';
      return CodeAt(list, i - length, length);
    }
    const std::uint32_t code = CodeAt(list, i, length);
    i += length;
    return code;
  };
  for (std::size_t i = 0; i < list.size();) {
    const std::size_t start = i;
    const std::uint32_t low = readOne(i);
    // A '-' only forms a range when at least one byte follows it. In "a-" the '-' is literal,
    // giving 'a' and '-'.
    if (i + 1 < list.size() && list[i] == '-') {
      ++i;
      const std::uint32_t high = readOne(i);
      // A reversed range such as "z-a" is an error that quotes the range as written.
      if (high < low) throw RegexError(Format(msg::kRegexBadRange, list.substr(start, i - start)));
      for (std::uint32_t code = low; code <= high; ++code)
        if (IsCharacterCode(code)) codes.push_back(code);
      continue;
    }
    // Duplicates are kept. Mapping by position relies on this.
    codes.push_back(low);
  }
  return codes;
}

}  // namespace

RegexMatchResult RegexMatch(std::string_view target, std::string_view expressionText) {
  // No split prefix is passed, so only the "m" form or a bare pattern is read.
  const Expression expression = ParseMatchExpression(expressionText, {});
  Regex regex(expression.pattern, expression.flags);
  const bool global = expression.flags.find('g') != std::string::npos;
  RegexMatchResult result;
  // Without g the loop stops after the first match. With g, NextStart moves on until from passes
  // the end or no further match is found.
  for (std::size_t from = 0; from <= target.size() && regex.Search(target, from);) {
    for (int g = 0; g <= regex.Groups(); ++g) result.items.push_back(regex.GroupText(target, g));
    if (!global) break;
    from = NextStart(target, regex.Group(0));
  }
  // With g the count is the total number of items, matches × (groups + 1). For example, "(a)(b)"
  // with g on "abab" gives 6. Without g it is groups + 1, and it stays 0 when nothing matched.
  if (!result.items.empty()) result.matchCount = global ? static_cast<int>(result.items.size()) : regex.Groups() + 1;
  return result;
}

std::vector<std::string> RegexSplit(std::string_view target, std::string_view expressionText, std::size_t limit) {
  // The expression is parsed and compiled before the empty-target check, so a bad expression
  // raises an error even on an empty target.
  const Expression expression = ParseMatchExpression(expressionText, "split");
  Regex regex(expression.pattern, expression.flags);
  std::vector<std::string> pieces;
  if (target.empty() || limit == 0) return pieces;
  std::size_t pieceStart = 0;
  std::size_t from = 0;
  // Keeping pieces.size() + 1 below limit leaves room for the final rest, so at most limit pieces
  // are returned. With limit 2 there is one split, and the rest follows.
  while (pieces.size() + 1 < limit && from <= target.size() && regex.Search(target, from)) {
    const Span match = regex.Group(0);
    // Splitting "abc" on an empty pattern skips the match at 0, cuts "a" at 1 and "b" at 2, skips
    // the match at 3, and leaves "c" as the rest.
    if (match.end == match.begin && (match.begin == pieceStart || match.begin >= target.size())) {
      // An empty match where a piece starts, or at the very end, splits nothing.
      from = NextStart(target, match);
      continue;
    }
    pieces.emplace_back(target.substr(pieceStart, match.begin - pieceStart));
    pieceStart = match.end;
    // After an empty match that did cut, the next search finds the same empty match at pieceStart
    // again and skips past it.
    from = match.end;
  }
  // The rest is always added, so a match at the very end leaves an empty last piece. Splitting
  // "a," on "," gives "a" and "".
  pieces.emplace_back(target.substr(pieceStart));
  return pieces;
}

RegexReplaceResult RegexSubstitute(std::string_view target, std::string_view expressionText) {
  Expression expression;
  // Only the s form is accepted. Substitution has no bare pattern.
  switch (ParseForm(expressionText, "s", true, expression)) {
    case Form::NotThisForm: throw RegexError(std::string(msg::kRegexNotSubstitution));
    case Form::PatternOpen: throw RegexError(std::string(msg::kRegexNotTerminated));
    case Form::ReplacementOpen: throw RegexError(std::string(msg::kRegexReplacementNotTerminated));
    case Form::Ok: break;
  }
  // Substitution allows the same flags as match, and g makes every match be replaced.
  CheckFlags(expression.flags, kMatchFlags);
  Regex regex(expression.pattern, expression.flags);
  const bool global = expression.flags.find('g') != std::string::npos;
  RegexReplaceResult result;
  std::size_t copied = 0;
  for (std::size_t from = 0; from <= target.size() && regex.Search(target, from);) {
    const Span match = regex.Group(0);
    // copied marks the end of the last replaced match, so the bytes between matches are kept as
    // they are.
    result.text.append(target, copied, match.begin - copied);
    // The replacement is expanded anew for each match, against that match's groups.
    result.text += ExpandReplacement(expression.replacement, regex, target);
    copied = match.end;
    // This is set on every match. It stays 0 only when nothing matched.
    result.matchCount = regex.Groups() + 1;
    if (!global) break;
    from = NextStart(target, match);
  }
  // Whatever follows the last match, or the whole target when nothing matched, is appended.
  result.text.append(target, copied, std::string_view::npos);
  return result;
}

RegexReplaceResult RegexTranslate(std::string_view target, std::string_view expressionText) {
  Expression expression;
  Form status = ParseForm(expressionText, "tr", true, expression);
  // "tr" is tried first and "y" second. Both have the same syntax.
  if (status == Form::NotThisForm) status = ParseForm(expressionText, "y", true, expression);
  switch (status) {
    case Form::NotThisForm: throw RegexError(std::string(msg::kRegexNotTranslation));
    case Form::PatternOpen:
    case Form::ReplacementOpen: throw RegexError(std::string(msg::kRegexTranslationNotTerminated));
    case Form::Ok: break;
  }
  // The flags are restricted to c, d, s and k.
  CheckFlags(expression.flags, "cdsk");
  const bool complement = expression.flags.find('c') != std::string::npos;
  const bool remove = expression.flags.find('d') != std::string::npos;
  const bool squeeze = expression.flags.find('s') != std::string::npos;
  const std::vector<std::uint32_t> search = ExpandList(expression.pattern);
  const std::vector<std::uint32_t> replace = ExpandList(expression.replacement);
  std::unordered_map<std::uint32_t, std::size_t> index;
  // emplace keeps the first position of a repeated character, so "tr/aa/xy/" maps 'a' to 'x'.
  for (std::size_t i = 0; i < search.size(); ++i) index.emplace(search[i], i);

  RegexReplaceResult result;
  bool lastTranslated = false;
  std::uint32_t lastCode = 0;
  for (std::size_t i = 0; i < target.size();) {
    const std::size_t length = CharLengthAt(target, i);
    const std::uint32_t code = CodeAt(target, i, length);
    i += length;
    const auto found = index.find(code);
    // With c, the characters selected are those absent from the search list.
    const bool selected = complement ? found == index.end() : found != index.end();
    if (!selected) {
      AppendCode(result.text, code);
      lastTranslated = false;
      continue;
    }
    // Every selected character is counted, including those that are then deleted or squeezed away.
    ++result.matchCount;
    std::uint32_t out = code;
    // With c, d deletes every selected character. Without d, each selected character becomes the
    // last replacement character, or stays as it was when the replacement list is empty.
    if (complement) {
      if (remove) continue;
      if (!replace.empty()) out = replace.back();
    } else if (found->second < replace.size()) {
      out = replace[found->second];
    } else if (remove) {
      continue;
    } else if (!replace.empty()) {
      out = replace.back();
    }
    // s drops an output equal to the previous translated output. An unselected character breaks
    // the run. For example, "tr/a-z/x/s" turns "ab c" into "x x".
    if (squeeze && lastTranslated && out == lastCode) continue;
    AppendCode(result.text, out);
    lastTranslated = true;
    lastCode = out;
  }
  return result;
}

}  // namespace sora
