// The arithmetic, joining, comparison and logic of expressions.
#include "core/eval/operators.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/exec/messages.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

long double Remainder(long double dividend, long double divisor) {
  if (divisor == 0) return 0;
  if (!std::isfinite(dividend) || !std::isfinite(divisor) || std::fabs(dividend) >= 9.2e18L ||
      std::fabs(divisor) >= 9.2e18L)
    throw std::runtime_error(std::string(msg::kIntegerOverflow));
  const auto a = static_cast<std::int64_t>(std::trunc(dividend));
  const auto b = static_cast<std::int64_t>(std::trunc(divisor));
  if (b == 0) throw std::runtime_error(std::string(msg::kDivisionByZero));
  if (b == -1) return 0;  // avoids the INT64_MIN / -1 overflow
  return static_cast<long double>(a % b);
}

struct NamedOperator {
  std::string_view token;
  BinaryOp op;
};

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

void Operand::WriteText() {
  if (textSource) text = *textSource;
  else text = NumberToText(textNumber);
  textPending = false;
}

int PrecedenceOf(BinaryOp op) {
  if (op <= BinaryOp::Power) return 4;
  if (op <= BinaryOp::Join) return 3;
  if (op <= BinaryOp::NumberNotEqual) return 2;
  return 1;
}

std::optional<BinaryOp> OperatorOf(std::string_view token) {
  for (const NamedOperator& named : kOperators)
    if (named.token == token) return named.op;
  return std::nullopt;
}

void ApplyOperator(BinaryOp op, Operand& left, Operand& right) {
  switch (op) {
    case BinaryOp::Multiply: left.num *= right.num; break;
    case BinaryOp::Divide: left.num = right.num == 0 ? 0 : left.num / right.num; break;
    case BinaryOp::Remainder: left.num = Remainder(left.num, right.num); break;
    case BinaryOp::Power: left.num = right.num == 0 ? 1 : std::pow(left.num, right.num); break;
    case BinaryOp::Add: left.num += right.num; break;
    case BinaryOp::Subtract: left.num -= right.num; break;
    case BinaryOp::Join:
      left.Text();
      left.text += right.Text();
      left.isNum = false;
      return;
    case BinaryOp::And: left.num = left.num > 0 && right.num > 0 ? 1 : 0; break;
    case BinaryOp::Or: left.num = left.num > 0 || right.num > 0 ? 1 : 0; break;
    default: {
      bool numeric = right.isNum;
      if (op == BinaryOp::TextEqual || op == BinaryOp::TextNotEqual) numeric = false;
      if (op == BinaryOp::NumberEqual || op == BinaryOp::NumberNotEqual) numeric = true;
      int order;
      // Texts compare byte by byte as unsigned bytes (char_traits<char>).
      if (numeric) order = left.num < right.num ? -1 : (left.num > right.num ? 1 : 0);
      else order = left.Text().compare(right.Text());
      bool truth;
      switch (op) {
        case BinaryOp::Equal: case BinaryOp::TextEqual: case BinaryOp::NumberEqual: truth = order == 0; break;
        case BinaryOp::Less: truth = order < 0; break;
        case BinaryOp::Greater: truth = order > 0; break;
        case BinaryOp::NotLess: truth = order >= 0; break;
        case BinaryOp::NotGreater: truth = order <= 0; break;
        default: truth = order != 0; break;
      }
      left.num = truth ? 1 : 0;
    }
  }
  left.isNum = true;
}

}  // namespace sora
