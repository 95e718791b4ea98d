// The expression evaluator: five precedence levels over operands read as values.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class EvalContext;

// Evaluates the expression at the cursor; sets LastType ("e" or "s").  Any
// failure is wrapped in the script error 計算式に誤りがあります。
std::string Evaluate(EvalContext& context, const char*& cursor);
std::string EvaluateExpression(EvalContext& context, std::string_view text);
// The same for a text that is already a string: evaluated where it is.
std::string EvaluateExpression(EvalContext& context, const std::string& text);

}  // namespace sora
