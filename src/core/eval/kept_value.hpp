// A value text kept by the code that reads it again and again (an
// assignment's value, an expression in a literal's braces), read with what
// its names found remembered.
#pragma once

#include <string>
#include <string_view>

#include "core/eval/compiled_expression.hpp"
#include "core/words/word_table.hpp"

namespace sora {

class EvalContext;
struct ValueResult;

// The value text of the commonest forms: a plain first word (a variable, or
// Xの項目 of a dictionary) or a call (F(N-1)), and nothing or operators
// after it (X, X+1, 数の語+1, F(N-1)+F(N-2)).  Any other text is left to the
// value reader.
class KeptValue {
 public:
  explicit KeptValue(std::string text);
  KeptValue(const KeptValue&) = delete;
  KeptValue& operator=(const KeptValue&) = delete;

  const std::string& Text() const { return text_; }
  // Reads the value as EvalValue(context, Text(), result) does, and gives
  // true.  False, having read nothing, when the text is not of that form
  // or its first word is neither a variable nor a dictionary's entry now.
  bool Read(EvalContext& context, ValueResult& result);

  // The parts, for a reader that takes the first value itself.
  bool Holds() const { return holds_; }
  // The first word when it is read as a name (not called).
  std::string_view FirstWord() const { return call_ ? std::string_view() : first_; }
  // What the first word names now (through the kept look-up).
  const THashNode* FindFirstWord(const THashSo& words) { return words.FindScoped(first_, first_word_); }
  // Whether the operators after the first word may call a word.
  bool RestCallsWords() const { return rest_program_.CallsWords(); }
  // Applies the operators after the first word to result, as the value
  // reader does after the first value.
  void ReadRest(EvalContext& context, ValueResult& result) const;

 private:
  // Reads a call as the first value (F(…), its list closed): first_ is the
  // called name, call_ its "(" and cursor moves past the ")".
  bool ReadCallForm(const char*& cursor);
  bool ReadCall(EvalContext& context, ValueResult& result);

  std::string text_;
  bool holds_ = false;
  std::string_view first_;  // the first word, a plain name or the called one
  const char* call_ = nullptr;  // the "(" of the call, when the first value is one
  const char* rest_ = "";   // the operator text after it, or its end
  CompiledExpression rest_program_;
  // The whole text as one expression, when operators follow the first word:
  // run on numbers alone where every operand is a whole number.
  CompiledExpression whole_program_;
  RememberedWord first_word_;
};

}  // namespace sora
