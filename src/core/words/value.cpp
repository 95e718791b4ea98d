// Number conversions and tags.
#include "core/words/value.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "base/sjis.hpp"
#include "core/words/half_width.hpp"

namespace sora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for any byte that is not a hex digit; HexValue and TagOfText then reject the whole
// text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes are compared unsigned, so space and control bytes count as blank while Shift-JIS bytes of
// 0x80 and up do not.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view TrimAll(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// "$" followed by one to eight hex digits, as a 32-bit two's-complement
// integer; anything else is 0.
long double HexValue(std::string_view digits) {
  // Nine or more digits cannot fit 32 bits, so they give 0 rather than a wrapped value; a lone "$"
  // gives 0 as well.
  if (digits.empty() || digits.size() > 8) return 0;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return 0;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // The top bit becomes the sign: "$FFFFFFFF" gives -1, "$7FFFFFFF" gives 2147483647, "$10" gives
  // 16.
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Copies nothing until the first full-width character that folds to one ASCII byte; from there
// every character goes into out, folded or as it is.
std::string FoldFullWidthAscii(std::string_view text) {
  std::string out;
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    // A two-byte Shift-JIS character is the only kind that can fold; single bytes are copied once
    // a fold has begun.
    const std::size_t length = CharLengthAt(text, i);
    if (length == 2) {
      const std::string_view ch = text.substr(i, 2);
      const std::string_view half = TConvToHalf::ToHalf(ch);
      // Only full-width ASCII folds here; the sentence punctuation that the
      // source map turns into separators (、。「」『』) stays as it is.
      const bool punctuation = ch == "\x81\x41" || ch == "\x81\x42" || (ch[0] == '\x81' && ch[1] >= '\x75' && ch[1] <= '\x78');
      // The prefix before i held nothing to fold, so it is copied whole once; for "ab" followed by
      // a full-width 1, out becomes "ab" here and "1" is appended below.
      if (!changed && half.size() == 1 && !punctuation) {
        out.assign(text.substr(0, i));
        changed = true;
      }
      if (changed) out += (half.size() == 1 && !punctuation) ? half : ch;
    } else if (changed) {
      out += text[i];
    }
    i += length;
  }
  // A text with nothing to fold comes back as a plain copy of the input.
  return changed ? out : std::string(text);
}

// Worked cases: "E5" gives 2, "E-3" gives 3, "e+2" gives 3, "e5" gives 0 unless after_fraction,
// and "E" or "E+" alone give 0 because no digit follows.
std::size_t ExponentLength(std::string_view text, bool after_fraction) {
  if (text.size() < 2 || (text[0] != 'E' && text[0] != 'e')) return 0;
  std::size_t pos = 1;
  const bool sign = text[pos] == '+' || text[pos] == '-';
  if (sign) ++pos;
  // A sign-less lower-case e right after whole digits ends the number, so "1e5" reads as 1.
  if (!sign && text[0] == 'e' && !after_fraction) return 0;
  if (pos >= text.size() || !IsDigit(text[pos])) return 0;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

long double StrToValue(std::string_view input) {
  input = TrimAll(input);
  if (input.empty()) return 0;
  // Fast path: plain ASCII digits with an optional sign, the common case.
  {
    // At most 18 digits fit an int64 without overflow, so longer runs take the general path below.
    std::size_t i = (input[0] == '-' || input[0] == '+') ? 1 : 0;
    if (i < input.size() && input.size() - i <= 18) {
      std::int64_t whole = 0;
      std::size_t k = i;
      while (k < input.size() && IsDigit(input[k])) whole = whole * 10 + (input[k++] - '0');
      // Taken only when every byte after the sign is a digit; "12a", "1.5" and "1,000" fall
      // through to the general path.
      if (k == input.size()) return input[0] == '-' ? -static_cast<long double>(whole) : whole;
    }
  }
  // Full-width characters and commas need a folded copy; other texts are
  // read where they are.  Only the first 254 bytes are read, so only they
  // are looked at: a long text costs no more than a short one.
  std::string folded;
  std::string_view rest = input;
  // The 254-byte cap applies on both paths, so digits past byte 254 are never read.
  const std::string_view head = input.substr(0, 254);
  const bool needs_fold = head.find(',') != std::string_view::npos ||
                          std::any_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (needs_fold) {
    const std::string half = FoldFullWidthAscii(input.substr(0, 254));
    folded.reserve(half.size());
    for (char c : half)
      if (c != ',') folded += c;
    // Trimmed again because a full-width space at either end becomes an ASCII space only after
    // folding.
    rest = TrimAll(folded);
  } else {
    rest = rest.substr(0, 254);
  }
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty()) return 0;
  // Hex is read from whatever follows "$"; a non-hex byte anywhere there makes the value 0.
  if (rest[0] == '$') return HexValue(rest.substr(1));

  std::size_t pos = 0;
  bool negative = false;
  if (rest[pos] == '+' || rest[pos] == '-') negative = rest[pos++] == '-';
  const std::size_t start = pos;
  while (pos < rest.size() && IsDigit(rest[pos])) ++pos;
  if (pos < rest.size() && rest[pos] == '.') {
    ++pos;
    while (pos < rest.size() && IsDigit(rest[pos])) ++pos;
  }
  const std::size_t mantissa_end = pos;
  // after_fraction is true when the mantissa holds a point: "1.0e5" reads as 100000, while "1e5"
  // reads as 1 and "1E5" as 100000.
  if (pos > start) pos += ExponentLength(rest.substr(pos), rest.substr(start, pos - start).find('.') != std::string_view::npos);
  // No digit and no point, as in "abc" or "-", gives 0.
  if (pos == start) return 0;
  // A mantissa of a lone point throws, so "." and "-.x" fail while ".5" and "5." read normally.
  if (mantissa_end - start == 1 && rest[start] == '.')
    throw std::invalid_argument("'" + std::string(rest.substr(0, pos)) + "' is not a valid floating point value");
  long double value = 0;
  // The sign was consumed above, so from_chars parses only the unsigned digits and the sign is
  // applied afterwards.
  std::from_chars(rest.data() + start, rest.data() + pos, value);
  return negative ? -value : value;
}

void SetOtherTag(std::string& tag, std::string_view value) {
  // Assigns only when the text differs, so an unchanged tag keeps its buffer.
  if (std::string_view(tag) != value) tag.assign(value);
}

std::string WholeToText(std::int64_t value) {
  // 24 bytes hold the 20 characters of the longest int64, sign included.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

std::string NumberToText(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Both 0 and -0 compare equal to zero and write as "0".
  if (value == 0) return "0";
  // Whole values below 10^15 write as digits, so 3.0 gives "3"; 1e15 fails IsPlainWhole and goes
  // to "%Lg" below.
  if (IsPlainWhole(value)) return WholeToText(std::llrint(value));
  char buffer[64];
  // "%.15Lg" switches to an exponent when the exponent is below -4 or at least 15: 0.0001 stays
  // "0.0001", 0.00001 becomes "1e-05".
  std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
  std::string text(buffer);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  // "1.5e+20" -> "1.5E20", "1e-05" -> "1E-5".
  std::string result = text.substr(0, e) + "E";
  std::size_t pos = e + 1;
  if (text[pos] == '-') result += '-';
  if (text[pos] == '+' || text[pos] == '-') ++pos;
  while (pos + 1 < text.size() && text[pos] == '0') ++pos;
  result += text.substr(pos);
  return result;
}

std::string_view TagOfText(std::string_view input) {
  const std::string folded = FoldFullWidthAscii(input);
  const std::string_view text = TrimAll(folded);
  if (text.empty()) return "s";
  if (text[0] == '$') {
    for (char c : text.substr(1))
      if (HexDigit(c) < 0) return "s";
    return "e";
  }
  // Only digits and commas tag as "e": "1,000" is "e", while "-5" and "1.5" are "s".
  for (char c : text)
    if (!IsDigit(c) && c != ',') return "s";
  return "e";
}

std::string QuoteLiteral(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '`';
  // Most texts hold no back quote at all, as a character or a second byte.
  if (text.find('`') == std::string_view::npos) {
    quoted.append(text);
    quoted += '`';
    return quoted;
  }
  // Walks whole characters, so only a back quote that stands as a character is doubled, not a
  // second byte that happens to equal it: "a`b" becomes "`a``b`".
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    if (text[i] == '`') quoted += '`';
    quoted.append(text, i, length);
    i += length;
  }
  quoted += '`';
  return quoted;
}

bool QuotesAsOneLiteral(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  // A final lead byte counts only if it truly starts a character; a trail byte with the same value
  // is harmless.
  return text.empty() || !IsLeadByte(text.back()) || !StartsCharAt(text, text.size() - 1);
}

}  // namespace sora
