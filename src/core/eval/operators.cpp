// The arithmetic, joining, comparison and logic of expressions.
#include "core/eval/operators.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/exec/messages.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

// A divisor of 0 gives 0 before any bound is checked. Otherwise both sides must be finite and
// below kRemainderBound in magnitude. A nonzero divisor whose TruncatedWhole is 0 raises division
// by zero.
long double Remainder(long double dividend, long double divisor) {
  if (divisor == 0) return 0;
  constexpr auto kBound = static_cast<long double>(kRemainderBound);
  if (!std::isfinite(dividend) || !std::isfinite(divisor) || std::fabs(dividend) >= kBound ||
      std::fabs(divisor) >= kBound)
    throw std::runtime_error(std::string(msg::kIntegerOverflow));
  const std::int64_t b = TruncatedWhole(divisor);
  if (b == 0) throw std::runtime_error(std::string(msg::kDivisionByZero));
  return static_cast<long double>(WholeRemainder(TruncatedWhole(dividend), b));
}

struct NamedOperator {
  std::string_view token;
  BinaryOp op;
};

// OperatorOf matches tokens exactly, so their order here does not matter. "<>" and "><", ">=" and
// "=>", and "<=" and "=<" each name one operator.
constexpr NamedOperator kOperators[] = {
    {"*", BinaryOp::Multiply},     {"/", BinaryOp::Divide},        {"%", BinaryOp::Remainder},
    {"^", BinaryOp::Power},        {"+", BinaryOp::Add},           {"-", BinaryOp::Subtract},
    {"&", BinaryOp::Join},         {"=", BinaryOp::Equal},         {"<>", BinaryOp::NotEqual},
    {"><", BinaryOp::NotEqual},    {"<", BinaryOp::Less},          {">", BinaryOp::Greater},
    {">=", BinaryOp::NotLess},     {"=>", BinaryOp::NotLess},      {"<=", BinaryOp::NotGreater},
    {"=<", BinaryOp::NotGreater},  {"=&", BinaryOp::TextEqual},    {"!&", BinaryOp::TextNotEqual},
    {"==", BinaryOp::NumberEqual}, {"!=", BinaryOp::NumberNotEqual}, {"&&", BinaryOp::And},
    {"||", BinaryOp::Or},
};

}  // namespace

// textSource wins over textNumber. Clearing textPending makes later Text() calls return the
// written text without writing it again.
void Operand::WriteText() {
  if (textSource) text = *textSource;
  else text = NumberToText(textNumber);
  textPending = false;
}

// Precedence depends on the enumerator order in BinaryOp. For example, Join is at most Join and
// gives 3, and TextEqual falls between Equal and NumberNotEqual and gives 2. A new enumerator
// takes the level of wherever it is placed.
int PrecedenceOf(BinaryOp op) {
  if (op <= BinaryOp::Power) return 4;
  if (op <= BinaryOp::Join) return 3;
  if (op <= BinaryOp::NumberNotEqual) return 2;
  return 1;
}

// An unknown token, such as a lone "!" or "**", gives nullopt.
std::optional<BinaryOp> OperatorOf(std::string_view token) {
  for (const NamedOperator& named : kOperators)
    if (named.token == token) return named.op;
  return std::nullopt;
}

namespace {

// The truth of a comparison from the order of its two sides.
long double Truth(BinaryOp op, int order) {
  // Only the sign of order counts. The default case covers NotEqual, TextNotEqual and
  // NumberNotEqual.
  switch (op) {
    case BinaryOp::Equal: case BinaryOp::TextEqual: case BinaryOp::NumberEqual: return order == 0 ? 1 : 0;
    case BinaryOp::Less: return order < 0 ? 1 : 0;
    case BinaryOp::Greater: return order > 0 ? 1 : 0;
    case BinaryOp::NotLess: return order >= 0 ? 1 : 0;
    case BinaryOp::NotGreater: return order <= 0 ? 1 : 0;
    default: return order != 0 ? 1 : 0;
  }
}

}  // namespace

// The range test needs Equal through NotGreater to stay contiguous in the enum.
bool ComparesTexts(BinaryOp op, bool right_is_number) {
  if (op == BinaryOp::TextEqual || op == BinaryOp::TextNotEqual) return true;
  if (op == BinaryOp::NumberEqual || op == BinaryOp::NumberNotEqual) return false;
  return op >= BinaryOp::Equal && op <= BinaryOp::NotGreater && !right_is_number;
}

long double ApplyToNumbers(BinaryOp op, long double left, long double right) {
  switch (op) {
    case BinaryOp::Multiply: return left * right;
    // Division by zero gives 0 rather than infinity.
    case BinaryOp::Divide: return right == 0 ? 0 : left / right;
    case BinaryOp::Remainder: return Remainder(left, right);
    // A zero exponent gives 1 whatever the base is.
    case BinaryOp::Power: return right == 0 ? 1 : std::pow(left, right);
    case BinaryOp::Add: return left + right;
    case BinaryOp::Subtract: return left - right;
    // Only values above 0 count as true, so -1 && 1 is 0.
    case BinaryOp::And: return left > 0 && right > 0 ? 1 : 0;
    case BinaryOp::Or: return left > 0 || right > 0 ? 1 : 0;
    // A NaN side is neither less nor greater, so it gives order 0 and counts as equal.
    default: return Truth(op, left < right ? -1 : (left > right ? 1 : 0));
  }
}

void ApplyOperator(BinaryOp op, Operand& left, Operand& right) {
  if (op == BinaryOp::Join) {
    // The left side's pending text must be written first, or the appended text would be lost when
    // WriteText runs later.
    left.Text();
    left.text += right.Text();
    left.isNum = false;
    return;
  }
  // Texts compare byte by byte as unsigned bytes (char_traits<char>).
  if (ComparesTexts(op, right.isNum)) left.num = Truth(op, left.Text().compare(right.Text()));
  else left.num = ApplyToNumbers(op, left.num, right.num);
  // Every result except a join is numeric, and a text comparison gives 1 or 0.
  left.isNum = true;
}

}  // namespace sora
