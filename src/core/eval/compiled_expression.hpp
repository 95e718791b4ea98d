// Compiled expressions: an expression's text read once into its operands and
// operators, kept by text, and run again without reading the text.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class EvalContext;
struct ValueResult;

// Evaluates text as an expression when it compiles: the same result, type
// tag, side effects in the same order and the same errors as reading the
// text.  False when the text holds anything the compiled form leaves to
// the text reader (the caller then reads the text).
bool EvaluateCompiled(EvalContext& context, const std::string& text, std::string& result);

// The expression a value and the operator text after it make: the same as
// evaluating "(" + the value written back as a literal + rest + ")", without
// writing the value back.  value is replaced by the result.  False, with
// value as it was, when that cannot be done exactly (the caller then builds
// the text).
bool EvaluateAfterValue(EvalContext& context, ValueResult& value, const char* rest);

}  // namespace sora
