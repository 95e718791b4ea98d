// What command handlers use: arguments from the stack, results into それ.
#pragma once

#include <string>
#include <string_view>

#include "core/eval/value_reader.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {

// Pops a variable-name argument without evaluating it: one pair of back
// quotes around the item is dropped, and the word of exactly that name is
// found (innermost scope first).  A missing word is created as a variable at
// the current control depth when create is set; otherwise the part error
// "部品"%s"が特定できません。" is raised.
THashNode* PopVariable(TfrmSora& form, bool create);

// A name argument with one pair of surrounding back quotes removed.
std::string UnquoteName(std::string name);
// The same, in place.
void UnquoteNameInPlace(std::string& name);

// Pops the raw token text without evaluating it.
inline std::string PopRaw(TfrmSora& form) { return form.Base().ArgStack.Pop(); }

inline void SetTextResult(TfrmSora& form, std::string value) { form.SetResult(std::move(value), "s"); }
inline void SetNumberResult(TfrmSora& form, long double value) { form.SetResult(NumberToText(value), "e"); }

// The name of the command being run (for messages that name it).
inline std::string_view RunningCommandName(TfrmSora& form) {
  return form.RunningCommand ? std::string_view(form.RunningCommand->Name) : std::string_view();
}

}  // namespace sora
