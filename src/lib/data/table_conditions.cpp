// Evaluating 表条件抽出 conditions to one flag per row.
#include "lib/data/table_conditions.hpp"

#include <optional>
#include <vector>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/value.hpp"
#include "lib/data/calendar.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/width_tables.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

// Conversion to half-width runs first. Then commas become blanks, and または and かつ followed by a
// blank become OR and AND. For example, "a=1,b=2" becomes "a=1 b=2", and two comparisons with no
// connector are ORed.
std::string NormaliseCondition(std::string_view condition) {
  std::string text = TConvToHalf::ToHalfText(condition);
  text = ReplaceText(text, ",", " ", true);
  text = ReplaceText(text, "または "_sj, "OR ", true);
  return ReplaceText(text, "かつ "_sj, "AND ", true);
}

namespace {

using Flags = std::vector<char>;

enum class Op { Equal, NotEqual, Greater, GreaterEqual, Less, LessEqual };

// Either order of the two-character operators is accepted, so "=>" works like ">=". Anything else
// throws, which stops the whole condition.
Op OperatorOf(std::string_view text) {
  if (text == "=" || text == "==") return Op::Equal;
  if (text == "<>" || text == "><") return Op::NotEqual;
  if (text == ">") return Op::Greater;
  if (text == ">=" || text == "=>") return Op::GreaterEqual;
  if (text == "<") return Op::Less;
  if (text == "<=" || text == "=<") return Op::LessEqual;
  throw TableConditionError(std::string(msg::kCsvBadOperator));
}

template <typename T>
bool Compare(const T& left, Op op, const T& right) {
  switch (op) {
    case Op::Equal: return left == right;
    case Op::NotEqual: return left != right;
    case Op::Greater: return left > right;
    case Op::GreaterEqual: return left >= right;
    case Op::Less: return left < right;
    case Op::LessEqual: return left <= right;
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
  return text;
}

// The text without its last character (which may be a double-byte one).
std::string_view WithoutLastChar(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) last = i;
  return text.substr(0, last);
}

class ConditionEvaluator {
 public:
  explicit ConditionEvaluator(const TCsvDb& table) : table_(table) {}

  // Bare comparisons and parenthesised groups are ORed into flags from left to right. At AND or
  // OR, the whole rest of the text is evaluated recursively and combined, and the loop stops. So
  // "a=1 AND b=2 OR c=3" means a AND (b OR c), and "a=1 OR b=2 AND c=3" means a OR (b AND c).
  Flags Evaluate(std::string_view text) const {
    Flags flags(table_.RowCount(), 0);
    std::size_t i = 0;
    while (true) {
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (i >= text.size()) break;
      const std::string_view rest = text.substr(i);
      if (rest[0] == '(') {
        const std::size_t close = MatchingParen(text, i);
        Or(flags, Evaluate(text.substr(i + 1, close - i - 1)));
        // When no closing parenthesis exists, close is the text's end and the loop finishes.
        i = close < text.size() ? close + 1 : close;
        continue;
      }
      if (rest.starts_with("AND ") || rest.starts_with("and ")) {
        const Flags right = Evaluate(rest.substr(4));
        for (std::size_t r = 0; r < flags.size(); ++r) flags[r] = flags[r] && right[r];
        break;
      }
      if (rest.starts_with("OR ") || rest.starts_with("or ")) {
        Or(flags, Evaluate(rest.substr(3)));
        break;
      }
      Or(flags, Comparison(text, i));
    }
    return flags;
  }

 private:
  static void Or(Flags& flags, const Flags& other) {
    for (std::size_t r = 0; r < flags.size(); ++r) flags[r] = flags[r] || other[r];
  }

  // The position of the ")" that closes the "(" at open (parentheses inside
  // quotes do not count), or the end of the text.
  static std::size_t MatchingParen(std::string_view text, std::size_t open) {
    // The scan starts on the opening parenthesis itself, so depth reaches 1 there and falls back
    // to 0 at its partner.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return i;
      }
    }
    return text.size();
  }

  // Reads "field op value" at pos and moves pos past it.
  Flags Comparison(std::string_view text, std::size_t& pos) const {
    std::size_t i = pos;
    while (i < text.size() && text[i] != '<' && text[i] != '=' && text[i] != '>') ++i;
    const std::string_view field = Trim(text.substr(pos, i - pos));
    const std::size_t opStart = i;
    while (i < text.size() && (text[i] == '<' || text[i] == '=' || text[i] == '>')) ++i;
    const Op op = OperatorOf(text.substr(opStart, i - opStart));
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const std::size_t valueStart = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    pos = i;
    return Compare(ColumnOf(field), op, Trim(text.substr(valueStart, i - valueStart)));
  }

  std::size_t ColumnOf(std::string_view field) const {
    // Row 0 is always treated as field names here, whatever Header says, and names must match
    // exactly.
    if (const std::optional<TCsvRow> names = table_.RowAt(0))
      for (std::size_t c = 0; c < names->Count(); ++c)
        if (names->Cell(c) == field) return c;
    throw TableConditionError(Format(msg::kCsvFieldNotFound, field));
  }

  // Row 0 (the field names) always passes; absent rows never do.
  template <typename Test>
  Flags EachRow(Test test) const {
    Flags flags(table_.RowCount(), 0);
    for (std::size_t r = 0; r < flags.size(); ++r) flags[r] = r == 0 || (table_.RowAt(r) && test(r));
    return flags;
  }

  Flags Compare(std::size_t column, Op op, std::string_view value) const {
    // For a value quoted with " or `, the first and last characters are dropped and both sides are
    // made half-width. = and <> then use MaskMatch, while the other operators compare as text.
    if (!value.empty() && (value[0] == '"' || value[0] == '`')) {
      const std::string wanted = ToHalfWidth(WithoutLastChar(value.substr(1)));
      return EachRow([&](std::size_t r) {
        const std::string cell = ToHalfWidth(table_.Cell(column, r));
        if (op == Op::Equal) return MaskMatch(cell, wanted);
        if (op == Op::NotEqual) return !MaskMatch(cell, wanted);
        return sora::Compare<std::string_view>(cell, op, wanted);
      });
    }
    if (!value.empty() && value[0] == '#') {
      const std::optional<DateTime> wanted = TextToDateTime(value.substr(1));
      // A value starting with # that cannot be read as a date fails every row but row 0. Cells
      // that are not dates also fail.
      if (!wanted) return EachRow([](std::size_t) { return false; });
      return EachRow([&](std::size_t r) {
        const std::optional<DateTime> cell = TextToDateTime(table_.Cell(column, r));
        return cell && sora::Compare(*cell, op, *wanted);
      });
    }
    // Any other value is compared as a number on both sides through StrToValue.
    const long double wanted = StrToValue(value);
    return EachRow([&](std::size_t r) { return sora::Compare(StrToValue(table_.Cell(column, r)), op, wanted); });
  }

  const TCsvDb& table_;
};

}  // namespace

// Row 0 is always kept and Header is carried over. The kept rows stay in their original order.
TCsvDb SelectRows(const TCsvDb& table, std::string_view condition) {
  const Flags flags = ConditionEvaluator(table).Evaluate(condition);
  TCsvDb result;
  result.Header = table.Header;
  for (std::size_t r = 0; r < table.RowCount(); ++r)
    if (r == 0 || flags[r]) result.AppendRow(table.RowAt(r));
  return result;
}

}  // namespace sora
