// Literal delimiting and expansion, and the expression evaluator, with every
// word registered (an operand may name a command, which then runs).
#include <stdexcept>

#include "core/eval/expression.hpp"
#include "core/eval/literal.hpp"
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"

SORA_FUZZ_TARGET(expression) {
  sora::fuzz::Sandbox sandbox;
  const std::string text(sora::fuzz::AsText(data, size));
  try {
    const char* cursor = text.c_str();
    const std::string literal = sora::ReadLiteral(cursor);
    if (cursor < text.c_str() || cursor > text.c_str() + text.size()) __builtin_trap();
    if (!literal.empty()) sora::ExpandLiteral(sandbox.Form(), literal);
  } catch (const std::exception&) {
  }
  try {
    sora::EvaluateExpression(sandbox.Form(), text);
  } catch (const std::exception&) {
  }
  return 0;
}
