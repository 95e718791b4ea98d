// The expression evaluator: recursive descent over tokens read while parsing.
#include "core/eval/expression.hpp"

#include <optional>
#include <stdexcept>

#include "core/eval/compiled_expression.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/operators.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

// Start holds only until the first token is read; Operator marks a point where an operand is
// expected next, which is how NextToken tells a sign from a binary operator.
enum class TokenClass { String, Number, Start, Operator };

// Keeps one token of lookahead in token_ and class_. cursor_ is a reference, so the caller's
// cursor ends just past what was read.
class Evaluator {
 public:
  Evaluator(EvalContext& context, const char*& cursor) : context_(context), cursor_(cursor) {}

  Operand Run() {
    SkipSeparators(cursor_);
    NextToken();
    Operand result = Level(1);
    // An operator token that no precedence level took is left over here. For example, "1 2" is not
    // caught, but an unmatched operator is.
    if (class_ == TokenClass::Operator || class_ == TokenClass::Start) throw std::runtime_error(std::string(msg::kBadResult));
    return result;
  }

 private:
  void NextToken() {
    SkipSeparators(cursor_);
    const char c = *cursor_;
    // Computed before class_ is overwritten, because it depends on the token read before this one.
    const bool operand_expected = class_ == TokenClass::Start || class_ == TokenClass::Operator;
    if (c == '(') {
      token_ = EvaluateGroup(context_, cursor_);
      // A group's kind comes from the tag EvaluateGroup leaves in LastType; any tag but "s" counts
      // as a number.
      class_ = context_.LastType == "s" ? TokenClass::String : TokenClass::Number;
      return;
    }
    if (IsOperatorChar(c)) {
      const std::size_t length = OperatorTokenLength(cursor_);
      // A lone "-" where an operand is expected is glued onto the value after it and always
      // classed as a number. In "2*-3" the token becomes "-3", and StrToValue reads it later.
      if (operand_expected && c == '-' && length == 1) {
        ++cursor_;
        token_ = "-" + ReadValue(context_, cursor_);
        class_ = TokenClass::Number;
        return;
      }
      // A "+" acts as a sign only before "$" or a digit. Otherwise it stays an operator token, and
      // Primary rejects it as misplaced.
      if (operand_expected && c == '+' && length == 1 && (cursor_[1] == '$' || IsDigitChar(cursor_[1]))) {
        ++cursor_;
        token_ = ReadValue(context_, cursor_);
        class_ = TokenClass::Number;
        return;
      }
      token_.assign(cursor_, length);
      cursor_ += length;
      class_ = TokenClass::Operator;
      return;
    }
    token_ = ReadValue(context_, cursor_);
    // Only the "e" tag makes a number; anything else the value reader returns is a string operand.
    class_ = context_.LastType == "e" ? TokenClass::Number : TokenClass::String;
  }

  Operand Primary() {
    if (class_ == TokenClass::Operator) throw std::runtime_error(Format(msg::kOperatorMisplaced, token_));
    Operand operand;
    // num is parsed even for strings; isNum decides which of num or text ApplyOperator and
    // Evaluate use.
    operand.num = StrToValue(token_);
    operand.isNum = class_ == TokenClass::Number;
    operand.text = std::move(token_);
    NextToken();
    return operand;
  }

  // The operator token read last when it belongs to the given precedence.
  std::optional<BinaryOp> OperatorAt(int precedence) const {
    if (class_ != TokenClass::Operator) return std::nullopt;
    const std::optional<BinaryOp> op = OperatorOf(token_);
    if (!op || PrecedenceOf(*op) != precedence) return std::nullopt;
    return op;
  }

  // One precedence level: operands of the next tighter level joined by
  // this level's operators, left to right.
  Operand Level(int precedence) {
    // Level 4 binds tightest and reads primaries. ApplyOperator folds each right operand into
    // left, so operators of one level group leftwards: "8-3-2" is (8-3)-2, which gives 3.
    Operand left = precedence == 4 ? Primary() : Level(precedence + 1);
    while (const std::optional<BinaryOp> op = OperatorAt(precedence)) {
      NextToken();
      Operand right = precedence == 4 ? Primary() : Level(precedence + 1);
      ApplyOperator(*op, left, right);
    }
    return left;
  }

  EvalContext& context_;
  const char*& cursor_;
  std::string token_;
  TokenClass class_ = TokenClass::Start;
};

}  // namespace

std::string Evaluate(EvalContext& context, const char*& cursor) {
  const char* start = cursor;
  // Depth is checked once per call, before any recursion or token is read.
  CheckStackDepth(context.Base());
  try {
    Operand result = Evaluator(context, cursor).Run();
    if (result.isNum) {
      SetTag(context.LastType, "e");
      return NumberToText(result.num);
    }
    SetTag(context.LastType, "s");
    return std::move(result.text);
  } catch (const EStackExhausted&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(context.Base(), std::string(msg::kExpressionError) + error.what() + start);
  }
}

std::string EvaluateExpression(EvalContext& context, std::string_view text) {
  // Copies the view into a string so the overload below can read it as a null-terminated text.
  return EvaluateExpression(context, std::string(text));
}

std::string EvaluateExpression(EvalContext& context, const std::string& text) {
  std::string result;
  // The compiled form is tried first; only when it declines is the text parsed token by token.
  if (EvaluateCompiled(context, text, result)) return result;
  const char* cursor = text.c_str();
  return Evaluate(context, cursor);
}

}  // namespace sora
