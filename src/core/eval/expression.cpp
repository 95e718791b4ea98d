// The expression evaluator: recursive descent over tokens read while parsing.
#include "core/eval/expression.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/eval/eval_context.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

// Every operand and intermediate result has a text view and a numeric view;
// isNum says which one the record stands for.  An operator updates only one
// of the two views.
struct Operand {
  std::string text;
  long double num = 0;
  bool isNum = false;
};

enum class TokenClass { String, Number, Start, Operator };

constexpr bool IsDoubleOperatorChar(char c) {
  return c == '!' || c == '&' || c == '<' || c == '=' || c == '>' || c == '|';
}

class Evaluator {
 public:
  Evaluator(EvalContext& context, const char*& cursor) : context_(context), cursor_(cursor) {}

  Operand Run() {
    SkipSeparators(cursor_);
    NextToken();
    Operand result = Logic();
    if (class_ == TokenClass::Operator || class_ == TokenClass::Start) throw std::runtime_error(std::string(msg::kBadResult));
    return result;
  }

 private:
  bool TokenIs(std::string_view op) const { return class_ == TokenClass::Operator && token_ == op; }

  void NextToken() {
    SkipSeparators(cursor_);
    const char c = *cursor_;
    const bool operand_expected = class_ == TokenClass::Start || class_ == TokenClass::Operator;
    if (c == '(') {
      token_ = EvaluateExpression(context_, ReadGroup(cursor_));
      class_ = context_.LastType == "s" ? TokenClass::String : TokenClass::Number;
      return;
    }
    if (IsOperatorChar(c)) {
      const std::size_t length = IsDoubleOperatorChar(c) && IsDoubleOperatorChar(cursor_[1]) ? 2 : 1;
      if (operand_expected && c == '-' && length == 1) {
        ++cursor_;
        token_ = "-" + ReadValue(context_, cursor_);
        class_ = TokenClass::Number;
        return;
      }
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
    class_ = context_.LastType == "e" ? TokenClass::Number : TokenClass::String;
  }

  Operand Primary() {
    if (class_ == TokenClass::Operator) throw std::runtime_error(Format(msg::kOperatorMisplaced, token_));
    Operand operand;
    operand.num = StrToValue(token_);
    operand.isNum = class_ == TokenClass::Number;
    operand.text = std::move(token_);
    NextToken();
    return operand;
  }

  Operand Multiplicative() {
    Operand left = Primary();
    for (;;) {
      char op;
      if (TokenIs("*")) op = '*';
      else if (TokenIs("/")) op = '/';
      else if (TokenIs("%")) op = '%';
      else if (TokenIs("^")) op = '^';
      else return left;
      NextToken();
      const Operand right = Primary();
      switch (op) {
        case '*': left.num *= right.num; break;
        case '/': left.num = right.num == 0 ? 0 : left.num / right.num; break;
        case '%': left.num = Remainder(left.num, right.num); break;
        case '^': left.num = right.num == 0 ? 1 : std::pow(left.num, right.num); break;
      }
      left.isNum = true;
    }
  }

  static long double Remainder(long double dividend, long double divisor) {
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

  Operand Additive() {
    Operand left = Multiplicative();
    for (;;) {
      char op;
      if (TokenIs("+")) op = '+';
      else if (TokenIs("-")) op = '-';
      else if (TokenIs("&")) op = '&';
      else return left;
      NextToken();
      const Operand right = Multiplicative();
      if (op == '&') {
        left.text += right.text;
        left.isNum = false;
      } else {
        left.num = op == '+' ? left.num + right.num : left.num - right.num;
        left.isNum = true;
      }
    }
  }

  static int CompareTexts(const std::string& a, const std::string& b) {
    // Byte order as unsigned bytes; std::string::compare uses char_traits
    // which compares as unsigned char.
    return a.compare(b);
  }

  Operand Comparison() {
    Operand left = Additive();
    for (;;) {
      if (class_ != TokenClass::Operator) return left;
      const std::string op = token_;
      static constexpr std::string_view kOps[] = {"=", "<>", "><", "<", ">", ">=", "=>", "<=", "=<", "=&", "!&", "==", "!="};
      bool known = false;
      for (std::string_view k : kOps) known = known || op == k;
      if (!known) return left;
      NextToken();
      const Operand right = Additive();
      bool numeric = right.isNum;
      if (op == "=&" || op == "!&") numeric = false;
      if (op == "==" || op == "!=") numeric = true;
      int order;
      if (numeric) order = left.num < right.num ? -1 : (left.num > right.num ? 1 : 0);
      else order = CompareTexts(left.text, right.text);
      bool truth;
      if (op == "=" || op == "=&" || op == "==") truth = order == 0;
      else if (op == "<>" || op == "><" || op == "!&" || op == "!=") truth = order != 0;
      else if (op == "<") truth = order < 0;
      else if (op == ">") truth = order > 0;
      else if (op == ">=" || op == "=>") truth = order >= 0;
      else truth = order <= 0;
      left.num = truth ? 1 : 0;
      left.isNum = true;
    }
  }

  Operand Logic() {
    Operand left = Comparison();
    for (;;) {
      const bool both = TokenIs("&&");
      if (!both && !TokenIs("||")) return left;
      NextToken();
      const Operand right = Comparison();
      const bool truth = both ? (left.num > 0 && right.num > 0) : (left.num > 0 || right.num > 0);
      left.num = truth ? 1 : 0;
      left.isNum = true;
    }
  }

  EvalContext& context_;
  const char*& cursor_;
  std::string token_;
  TokenClass class_ = TokenClass::Start;
};

}  // namespace

std::string Evaluate(EvalContext& context, const char*& cursor) {
  const char* start = cursor;
  CheckStackDepth(context.Base());
  try {
    Operand result = Evaluator(context, cursor).Run();
    if (result.isNum) {
      context.LastType = "e";
      return NumberToText(result.num);
    }
    context.LastType = "s";
    return std::move(result.text);
  } catch (const EStackExhausted&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(context.Base(), std::string(msg::kExpressionError) + error.what() + start);
  }
}

std::string EvaluateExpression(EvalContext& context, std::string_view text) {
  return EvaluateExpression(context, std::string(text));
}

std::string EvaluateExpression(EvalContext& context, const std::string& text) {
  const char* cursor = text.c_str();
  return Evaluate(context, cursor);
}

}  // namespace sora
