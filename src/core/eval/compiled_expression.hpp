// Compiled expressions: an expression's text read once into its operands and
// operators, kept by text, and run again without reading the text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sora {

class EvalContext;
struct ValueResult;

// An expression compiled once and kept by the code that runs it (a もし's
// condition), so running it again does not look its text up.
class CompiledExpression {
 public:
  // The compiled form of text; one that does not compile holds nothing.
  static CompiledExpression Of(const std::string& text);
  // The compiled form of the operator text that follows a value
  // (EvaluateAfterValue's rest), for a text that stays where it is.
  static CompiledExpression OfRest(const char* rest);
  // Runs the expression as EvaluateCompiled would, into result.  False,
  // before anything runs, when it holds nothing or calls a word that is not
  // callable now (the caller then evaluates the text).
  bool Evaluate(EvalContext& context, ValueResult& result) const;
  // For a rest: EvaluateAfterValue(context, value, rest), without finding
  // the program again.
  bool EvaluateAfter(EvalContext& context, ValueResult& value, const char* rest) const;
  bool Holds() const { return program_ != nullptr; }
  // For a whole value text (X+1): runs it on numbers alone, as the value
  // reader would read the first value and the operators after it, into
  // result, true.  False, having done nothing, where anything is not a
  // whole number or could fail (the caller then reads the value).
  bool EvaluateNumbers(EvalContext& context, ValueResult& result) const;
  // Whether running it may call a word (and so run code of the script).
  bool CallsWords() const;

 private:
  std::shared_ptr<const void> program_;
};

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
