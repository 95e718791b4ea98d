// Expression operands and binary operators, shared by the evaluator that
// reads an expression's text and the one that runs a compiled expression.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sora {

// Every operand and intermediate result has a text view and a numeric view;
// isNum says which one the record stands for.  An operator updates only one
// of the two views (1+2&3 joins the left operand's text "1" with "3").
struct Operand {
  std::string text;
  long double num = 0;
  bool isNum = false;
  // The text view is not written yet: it is *textSource when that is set (a
  // number as the expression writes it), else NumberToText(textNumber) (a
  // whole number read from a variable or a group).  Arithmetic needs only
  // the numeric view, so the text is made only for joining or comparing as
  // text.
  bool textPending = false;
  const std::string* textSource = nullptr;
  long double textNumber = 0;

  // An operand whose two views are the whole number n.
  void SetWhole(long double n) {
    num = n;
    textNumber = n;
    textSource = nullptr;
    textPending = true;
    isNum = true;
  }
  // A number whose text is written (and kept while the operand lives).
  void SetWritten(const std::string& written, long double n) {
    num = n;
    textSource = &written;
    textPending = true;
    isNum = true;
  }
  // The text view, written now if it was pending.
  const std::string& Text() {
    if (textPending) WriteText();
    return text;
  }
  void WriteText();
};

enum class BinaryOp : std::uint8_t {
  Multiply, Divide, Remainder, Power,           // * / % ^
  Add, Subtract, Join,                          // + - &
  Equal, NotEqual, Less, Greater, NotLess, NotGreater,  // = <> < > >= <=, numeric when the right side is
  TextEqual, TextNotEqual,                      // =& !&
  NumberEqual, NumberNotEqual,                  // == !=
  And, Or,                                      // && ||
};

// Precedence: 4 binds tightest (* / % ^), then + - &, comparisons, && ||.
int PrecedenceOf(BinaryOp op);

// The operator an operator token names; none for tokens no level accepts.
std::optional<BinaryOp> OperatorOf(std::string_view token);

// Whether op compares its two sides as texts: the text comparisons always,
// the others (= <> < > >= <=) when the right side is not a number.
bool ComparesTexts(BinaryOp op, bool right_is_number);

// left op right on numbers, for every operator but & and the comparisons
// of texts.  Throws std::runtime_error as ApplyOperator does.
long double ApplyToNumbers(BinaryOp op, long double left, long double right);

// Operands of % at or beyond this magnitude are an integer overflow.
inline constexpr std::int64_t kRemainderBound = 9'200'000'000'000'000'000;

// The remainder of two whole numbers below kRemainderBound, the divisor not
// 0: the dividend's sign, 0 for a divisor of -1 (INT64_MIN / -1 overflows).
inline std::int64_t WholeRemainder(std::int64_t dividend, std::int64_t divisor) {
  if (divisor == -1) return 0;
  // A 32-bit division takes a fraction of the time of a 64-bit one.
  if (dividend == static_cast<std::int32_t>(dividend) && divisor == static_cast<std::int32_t>(divisor))
    return static_cast<std::int32_t>(dividend) % static_cast<std::int32_t>(divisor);
  return dividend % divisor;
}

// left = left op right.  Throws std::runtime_error for an integer overflow
// or division by zero in the remainder.
void ApplyOperator(BinaryOp op, Operand& left, Operand& right);

// Whether c starts an operator, and the length of the operator token there
// (two characters for pairs such as <= && !=).
constexpr bool IsDoubleOperatorChar(char c) {
  return c == '!' || c == '&' || c == '<' || c == '=' || c == '>' || c == '|';
}
inline std::size_t OperatorTokenLength(const char* cursor) {
  return IsDoubleOperatorChar(cursor[0]) && IsDoubleOperatorChar(cursor[1]) ? 2 : 1;
}

}  // namespace sora
