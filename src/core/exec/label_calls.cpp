// Label calls and the EvalContext hooks of TfrmSora.
#include "core/exec/label_calls.hpp"

#include <algorithm>

#include "core/eval/value_reader.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"
#include "core/exec/statement.hpp"
#include "core/words/script_error.hpp"

namespace sora {
namespace {

// The caller's position and frame are put back however the nested run ends.
class NestedRun {
 public:
  explicit NestedRun(TSoraBase& base) : base_(base), saved_(base.CurPos), path_(base.ScriptPath) {
    base_.ControlStack.OpenFrame();
  }
  ~NestedRun() {
    base_.ControlStack.CloseFrame();
    base_.CurPos = saved_;
    base_.ScriptPath = path_;
  }
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;

 private:
  TSoraBase& base_;
  const char* saved_;
  std::string path_;
};

[[noreturn]] void RaiseDllUnavailable(TfrmSora& form, const THashNode& word) {
  RaiseScriptError(form.Base(), std::string(msg::kSystemError) + Format(msg::kDllFailed, word.Name));
}

}  // namespace

void EnterLabel(TfrmSora& form, THashNode& label) {
  TSoraBase& base = form.Base();
  if (!label.Template.empty()) {
    BindArguments(form, label, label.Template);
    const auto count = static_cast<std::size_t>(std::count(label.Template.begin(), label.Template.end(), '?'));
    if (count > 0) {
      std::vector<std::string> arguments(count);
      for (std::string& argument : arguments) argument = EvalText(form, base.ArgStack.Shift());
      base.FunctionArgs = std::move(arguments);
    }
  }
  TRunControl record;
  record.Kind = kCallRecord;
  record.File = base.ScriptPath;
  record.Start = base.CurPos;
  record.After = label.Ref.position;
  base.ScriptPath = label.TypeTag;
  base.Words.PushScope();
  base.ControlStack.Push(record);
  base.CurPos = label.Ref.position;
}

void CallLabelNested(TfrmSora& form, THashNode& label) {
  TSoraBase& base = form.Base();
  NestedRun nested(base);
  base.CurPos = nullptr;
  EnterLabel(form, label);
  RunLoop(form);
}

void RunWord(TfrmSora& form, THashNode& word) {
  switch (word.Kind) {
    case kLabelWord:
      EnterLabel(form, word);
      return;
    case kDllWord:
      RaiseDllUnavailable(form, word);
    default:
      Dispatch(form, word);
  }
}

void TfrmSora::RunCommandWord(THashNode& word) { Dispatch(*this, word); }

void TfrmSora::RunLabelAsValue(THashNode& word) {
  TSoraBase& base = Base();
  NestedRun nested(base);
  base.CurPos = word.Ref.position;
  RunLoop(*this);
}

void TfrmSora::CallFunctionWord(THashNode& word) {
  if (word.Kind == kLabelWord) return CallLabelNested(*this, word);
  if (word.Kind == kDllWord) RaiseDllUnavailable(*this, word);
  Dispatch(*this, word);
}

// Without the part model only the mothership word exists, and nothing of it
// can be read or set.
std::string TfrmSora::PartValue(THashNode& part) {
  if (Parts) return Parts->Value(*this, part);
  RaiseScriptError(Base(), msg::kNoDirectValue, part.Name);
}

std::string TfrmSora::PartProperty(THashNode& part, std::string_view property) {
  if (Parts) return Parts->Property(*this, part, property);
  RaiseScriptError(Base(), msg::kPartsNotBuilt, part.Name, property);
}

void TfrmSora::SetPartValue(THashNode& part, std::string_view value) {
  if (Parts) return Parts->SetValue(*this, part, value);
  RaiseScriptError(Base(), msg::kNoDirectValue, part.Name);
}

void TfrmSora::SetPartProperty(THashNode& part, std::string_view property, std::string_view value_text) {
  if (Parts) return Parts->SetProperty(*this, part, property, value_text);
  RaiseScriptError(Base(), msg::kPartsNotBuilt, part.Name, property);
}

void TfrmSora::PassLineBreak(const char*& pos) { ReadLineMark(*this, pos); }

}  // namespace sora
