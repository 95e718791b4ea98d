// Value texts read again with what their names found remembered.
#include "core/eval/kept_value.hpp"

#include "core/eval/eval_context.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/value_reader.hpp"
#include "core/eval/value_result.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {

KeptValue::KeptValue(std::string text) : text_(std::move(text)) {
  const char* cursor = text_.c_str();
  SkipSeparators(cursor);
  first_ = ReadPlainName(cursor);
  if (first_.empty() && !ReadCallForm(cursor)) return;
  SkipSeparators(cursor);
  if (*cursor != '\0') {
    // Only an operator follows; a join (&) goes the general way.
    if (!IsOperatorChar(*cursor) || (*cursor == '&' && cursor[1] != '&')) return;
    rest_program_ = CompiledExpression::OfRest(cursor);
    if (!rest_program_.Holds()) return;
    if (!call_) whole_program_ = CompiledExpression::Of(text_);
  }
  rest_ = cursor;
  holds_ = true;
}

bool KeptValue::ReadCallForm(const char*& cursor) {
  if (!StartsWithWord(*cursor)) return false;
  const char* paren = cursor;
  const std::string_view name = ReadWordText(paren);
  if (name.empty() || *paren != '(') return false;
  // The list must close with its ")", as the call reads it.
  const char* after = paren;
  const std::string list = ReadGroup(after);
  if (after != paren + list.size() + 2 || after[-1] != ')') return false;
  first_ = name;
  call_ = paren;
  cursor = after;
  return true;
}

bool KeptValue::ReadCall(EvalContext& context, ValueResult& result) {
  TSoraBase& base = context.Base();
  CheckStackDepth(base);
  // As the value reader calls a word followed by "(": found with its
  // okurigana stripped, and read the general way when nothing is found.
  THashNode* called = base.Words.FindScoped(first_, true);
  if (!called) return false;
  const char* cursor = call_;
  result.SetText(CallWordAsFunction(context, called, first_, cursor, false));
  if (cursor == rest_) ReadRest(context, result);
  else EvalAfterFirstValue(context, cursor, result);
  return true;
}

bool KeptValue::Read(EvalContext& context, ValueResult& result) {
  if (!holds_) return false;
  if (call_) return ReadCall(context, result);
  // The first word's value is the left operand of the first operator: read
  // as a number it is the operand the text reader would write back.
  if (whole_program_.EvaluateNumbers(context, result)) return true;
  TSoraBase& base = context.Base();
  CheckStackDepth(base);
  const THashNode* first = FindFirstWord(base.Words);
  if (first && first->Kind == kVariableWord) {
    SetTag(context.LastType, first->TypeTag);
    result.SetValueOf(*first);
  } else if (!ReadNamedValue(context, first_, first, result)) {
    return false;
  }
  ReadRest(context, result);
  return true;
}

void KeptValue::ReadRest(EvalContext& context, ValueResult& result) const {
  if (*rest_ != '\0' && !rest_program_.EvaluateAfter(context, result, rest_)) EvalAfterFirstValue(context, rest_, result);
}

}  // namespace sora
