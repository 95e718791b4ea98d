// Number formatting for the string commands.
#include "lib/text/number_format.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "base/sjis.hpp"
#include "core/words/value.hpp"
#include "lib/text/text_args.hpp"

namespace sora {
namespace {

// Every real type cuts its precision to this, so "%.30f" prints like "%.18f".
constexpr int kMaxDecimals = 18;

// Decimal digits of a non-negative value rounded half away from zero to the
// given number of decimals, without the point; at least decimals + 1 digits.
std::string RoundedDigits(long double magnitude, int decimals) {
  // Scaling before rounding lets the caller split the digits at a fixed place from the right:
  // 3.125 at two decimals scales to 312.5 and rounds to 313.
  const long double scaled = std::roundl(magnitude * std::pow(10.0L, decimals));
  char buffer[5000];
  std::snprintf(buffer, sizeof buffer, "%.0Lf", scaled);
  std::string digits(buffer);
  // Left zeros guarantee at least one integer digit: 0.05 at two decimals rounds to "5", is padded
  // to "005" and reads as 0.05.
  if (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  return digits;
}

std::string Grouped(std::string_view integer) {
  std::string out;
  out.reserve(integer.size() + integer.size() / 3);
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three:
    // "1234567" becomes "1,234,567".
    if (i > 0 && (integer.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(integer[i]);
  }
  return out;
}

// Fixed-point text with the sign in front; "-" only when a digit shown is
// not zero, so -0.001 at two decimals reads 0.00.
std::string FixedText(long double value, int decimals, bool grouped, std::string_view symbol = {}) {
  if (!std::isfinite(value)) return NumberToText(value);
  const std::string digits = RoundedDigits(std::fabs(value), decimals);
  const std::string_view integer = std::string_view(digits).substr(0, digits.size() - decimals);
  std::string out;
  if (value < 0 && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
  // The symbol sits between sign and digits, so -5 under %m gives "-\5".
  out.append(symbol);
  out.append(grouped ? Grouped(integer) : std::string(integer));
  if (decimals > 0) out.append(".").append(digits, integer.size());
  return out;
}

// "1.5e+20" -> "1.5E+020": the exponent always signed, at least three digits.
std::string WideExponent(std::string_view mantissa, int exponent) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "E%c%03d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return std::string(mantissa) + buffer;
}

std::string ScientificText(long double value, int decimals) {
  if (!std::isfinite(value)) return NumberToText(value);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.*Le", decimals, value);
  const std::string text(buffer);
  const std::size_t e = text.find('e');
  return WideExponent(std::string_view(text).substr(0, e), std::stoi(text.substr(e + 1)));
}

void DropTrailingZeros(std::string& digits) {
  // Without a point the zeros are significant, as in "100"; with one, "2.500" becomes "2.5" and
  // "3.000" becomes "3".
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

// The shorter of fixed and scientific notation with the given significant digits.
std::string GeneralText(long double value, int precision) {
  if (!std::isfinite(value)) return NumberToText(value);
  if (value == 0) return "0";
  char buffer[5000];
  // Printing precision - 1 decimals in e form rounds to the wanted significant digits and gives
  // the exponent after rounding: 123456 at five digits prints "1.2346e+05".
  std::snprintf(buffer, sizeof buffer, "%.*Le", precision - 1, value);
  std::string text(buffer);
  const std::size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1));
  // The printf %g choice: exponent 5 at five digits goes scientific as "1.2346E+005", while
  // 0.0001234 has exponent -4 and stays fixed.
  if (exponent >= precision || exponent < -5) {
    std::string mantissa = text.substr(0, e);
    DropTrailingZeros(mantissa);
    return WideExponent(mantissa, exponent);
  }
  // These decimals keep precision significant digits: 123.456 at five digits has exponent 2, so
  // two decimals, "123.46".
  std::snprintf(buffer, sizeof buffer, "%.*Lf", std::max(0, precision - 1 - exponent), value);
  text = buffer;
  DropTrailingZeros(text);
  return text;
}

std::string IntegerText(std::int64_t value, int min_digits) {
  // Negating in unsigned arithmetic gives the magnitude even of the most negative int64 value
  // without overflow.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // Zeros go after the sign: -5 with three minimum digits gives "-005".
  if (min_digits > 0 && digits.size() < static_cast<std::size_t>(min_digits))
    digits.insert(0, min_digits - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// At most max bytes of text, never splitting a double-byte character.
std::string_view CutToBytes(std::string_view text, std::size_t max) {
  std::size_t end = 0;
  while (end < text.size() && end + CharLengthAt(text, end) <= max) end += CharLengthAt(text, end);
  return text.substr(0, end);
}

enum class ArgKind { Real, Integer, Text };

// How the value is passed: decided by the letters anywhere in the pattern
// (compared by whole characters, so a trail byte never counts).
ArgKind KindOf(std::string_view pattern) {
  bool has_d = false;
  for (std::size_t i = 0; i < pattern.size(); i += CharLengthAt(pattern, i)) {
    if (CharLengthAt(pattern, i) == 2) continue;
    if (pattern[i] == 'f' || pattern[i] == 'm') return ArgKind::Real;
    has_d = has_d || pattern[i] == 'd';
  }
  return has_d ? ArgKind::Integer : ArgKind::Text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at pos; -1 when there is none.
int ReadCount(std::string_view pattern, std::size_t& pos) {
  if (pos >= pattern.size() || !IsDigit(pattern[pos])) return -1;
  int value = 0;
  while (pos < pattern.size() && IsDigit(pattern[pos])) value = std::min(value * 10 + (pattern[pos++] - '0'), 100000);
  return value;
}

}  // namespace

std::string FormatCurrency(std::string_view value) {
  // For example "-1234.567" stays -1234.567 after the first rounding, then takes two decimals
  // because of the ".", giving "-1,234.57".
  const long double number = std::roundl(StrToValue(value) * 10000) / 10000;
  return FixedText(number, value.find('.') == std::string_view::npos ? 0 : 2, true);
}

std::optional<std::string> FormatWithPattern(std::string_view value, std::string_view pattern) {
  const ArgKind kind = KindOf(pattern);
  long double real = 0;
  if (kind != ArgKind::Text) {
    try {
      real = StrToValue(value);
    } catch (const std::invalid_argument&) {
      return std::nullopt;
    }
  }
  std::string out;
  int next_argument = 0;
  for (std::size_t pos = 0; pos < pattern.size();) {
    if (pattern[pos] != '%') {
      const std::size_t length = CharLengthAt(pattern, pos);
      out.append(pattern, pos, length);
      pos += length;
      continue;
    }
    ++pos;
    if (pos < pattern.size() && pattern[pos] == '%') {
      out.push_back('%');
      ++pos;
      continue;
    }
    int argument = next_argument;
    std::size_t mark = pos;
    // The index is read on a copy of pos; without a following ":" pos stays put, so in "%5d" the 5
    // is read again as the width.
    if (const int index = ReadCount(pattern, mark); index >= 0 && mark < pattern.size() && pattern[mark] == ':') {
      argument = index;
      pos = mark + 1;
    }
    const bool left = pos < pattern.size() && pattern[pos] == '-';
    if (left) ++pos;
    const int width = ReadCount(pattern, pos);
    int precision = -1;
    if (pos < pattern.size() && pattern[pos] == '.') {
      ++pos;
      precision = std::max(0, ReadCount(pattern, pos));
    }
    // next_argument is 1 after the first directive, so "%1:d", any second directive and a pattern
    // ending in "%" all fail.
    if (pos >= pattern.size() || argument != 0) return std::nullopt;  // only one argument exists
    next_argument = argument + 1;
    // Setting bit 0x20 lower-cases an ASCII letter, so "%D" and "%d" are the same directive.
    const char type = static_cast<char>(pattern[pos] | 0x20);
    ++pos;
    std::string field;
    const int decimals = std::min(precision, kMaxDecimals);
    if (type == 'd' && kind == ArgKind::Integer) {
      field = IntegerText(TruncateToInt64(real), precision);
    } else if (type == 's' && kind == ArgKind::Text) {
      field = precision >= 0 ? std::string(CutToBytes(value, precision)) : std::string(value);
    } else if (kind != ArgKind::Real) {
      return std::nullopt;
    } else if (type == 'f' || type == 'n') {
      // With no precision, f and n show two decimals; n also adds thousands separators.
      field = FixedText(real, precision < 0 ? 2 : decimals, type == 'n');
    } else if (type == 'm') {
      // With no precision, m shows no decimals and puts "\" before the grouped digits.
      field = FixedText(real, precision < 0 ? 0 : decimals, true, "\\");
    } else if (type == 'e') {
      field = ScientificText(real, precision < 0 ? 14 : decimals);
    } else if (type == 'g') {
      // A precision of 0, or none, means fifteen significant digits.
      field = GeneralText(real, precision <= 0 ? 15 : std::min(precision, kMaxDecimals));
    } else {
      return std::nullopt;
    }
    // Width only pads and never cuts: "%-6.1f" of 3.14 gives "3.1" and three spaces, and a longer
    // field stays whole.
    if (width > 0 && field.size() < static_cast<std::size_t>(width)) {
      const std::string padding(width - field.size(), ' ');
      field = left ? field + padding : padding + field;
    }
    out.append(field);
  }
  return out;
}

}  // namespace sora
