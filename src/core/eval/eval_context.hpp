// EvalContext: what evaluation needs from the interpreter above it.
#pragma once

#include <string>
#include <string_view>

#include "core/words/sora_base.hpp"

namespace sora {

// Evaluation reads words, literals and expressions on its own, but running a
// command or a label as a value, reading a part, and stepping over a line
// break belong to the execution layer, which supplies them here.
class EvalContext {
 public:
  explicit EvalContext(TSoraBase& base) : base_(base) {}
  virtual ~EvalContext() = default;
  EvalContext(const EvalContext&) = delete;
  EvalContext& operator=(const EvalContext&) = delete;

  TSoraBase& Base() { return base_; }

  // The type tag of the value produced last: "e", "s", "hs" or empty.
  std::string LastType;

  // Runs a command word with whatever the argument stack holds (binding
  // included); its result is left in それ.
  virtual void RunCommandWord(THashNode& word) = 0;
  // Runs a label's code from its entry on a fresh control level until that
  // level is left; no scope is opened and no arguments are bound.
  virtual void RunLabelAsValue(THashNode& word) = 0;
  // The call form name(…) after its arguments were pushed: a command through
  // the handler table, a label as a subroutine on a fresh control level.
  virtual void CallFunctionWord(THashNode& word) = 0;
  // A part read as a value, and a property of a part.
  virtual std::string PartValue(THashNode& part) = 0;
  virtual std::string PartProperty(THashNode& part, std::string_view property) = 0;
  // Assignment to a part: its own value, or one of its properties.
  virtual void SetPartValue(THashNode& part, std::string_view value) = 0;
  virtual void SetPartProperty(THashNode& part, std::string_view property, std::string_view value_text) = 0;
  // Steps over a line break and its line mark at pos (an "&" ended a line).
  virtual void PassLineBreak(const char*& pos) = 0;

 private:
  TSoraBase& base_;
};

// Runs a word as a function call: the function-call mark (arguments bind
// by position) is set for the call and put back however it ends.
inline void CallWithFunctionMark(EvalContext& context, THashNode& word) {
  TSoraBase& base = context.Base();
  const bool was_calling = base.InFunctionCall;
  base.InFunctionCall = true;
  try {
    context.CallFunctionWord(word);
  } catch (...) {
    base.InFunctionCall = was_calling;
    throw;
  }
  base.InFunctionCall = was_calling;
}

}  // namespace sora
