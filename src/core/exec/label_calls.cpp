// Label calls and the EvalContext hooks of TfrmSora.
#include "core/exec/label_calls.hpp"

#include <algorithm>
#include <vector>

#include "core/eval/value_reader.hpp"
#include "core/exec/dll_calls.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"
#include "core/exec/statement.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

// A DLL function binds its arguments like a command, then is called.
void RunDllWord(TfrmSora& form, THashNode& word) {
  // Binding comes first, so CallDllWord sees arguments arranged by word.Template in the same way
  // as a command's.
  BindArguments(form, word, word.Template);
  CallDllWord(form, word);
}

// A short path is held inside the string itself and needs no kept room.
bool HeldInside(std::size_t size) { return size <= std::string().capacity(); }

// There is one pool per thread. CopyPathText takes texts out of it and KeepPathText puts them
// back.
std::vector<std::string>& SparePathTexts() {
  static thread_local std::vector<std::string> texts;
  return texts;
}

}  // namespace

std::string CopyPathText(const std::string& path) {
  std::vector<std::string>& texts = SparePathTexts();
  // A path that fits in an empty std::string's own capacity is copied plainly. So is every path
  // when the pool is empty.
  if (texts.empty() || HeldInside(path.size())) return path;
  std::string text = std::move(texts.back());
  texts.pop_back();
  // assign writes into the room the taken text already has, so a path no longer than that room
  // needs no new allocation.
  text.assign(path);
  return text;
}

void KeepPathText(std::string text) {
  constexpr std::size_t kTextsKept = 64;
  constexpr std::size_t kLongestKept = 1024;
  std::vector<std::string>& texts = SparePathTexts();
  // A text is kept only while fewer than 64 are held and its heap room is at most 1024 characters.
  // For example, a text with capacity 2000 is dropped and freed here.
  if (texts.size() < kTextsKept && !HeldInside(text.capacity()) && text.capacity() <= kLongestKept)
    texts.push_back(std::move(text));
}

bool IsWholeNumberText(std::string_view text) {
  // Only one leading minus is dropped. "-12" passes; "--1", "-" and "" fail; "+3" and "1.5" fail
  // because only the digits 0 to 9 are accepted.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string EvalArgumentText(TfrmSora& form, std::string text) {
  if (IsWholeNumberText(text)) {
    // EvalText is skipped here, so the type tag is set by hand. "42" comes back as the same text,
    // tagged "e" for a number.
    SetTag(form.LastType, "e");
    return text;
  }
  return EvalText(form, text);
}

void EnterLabel(TfrmSora& form, THashNode& label) {
  TSoraBase& base = form.Base();
  if (!label.Template.empty()) {
    BindArguments(form, label, label.Template);
    // The number of '?' marks in the template is the number of arguments taken off the front of
    // ArgStack.
    const auto count = static_cast<std::size_t>(std::count(label.Template.begin(), label.Template.end(), '?'));
    if (count == 1) {
      // The arguments replace the caller's; the list keeps its room.
      std::string argument = EvalArgumentText(form, base.ArgStack.Shift());
      base.FunctionArgs.resize(1);
      base.FunctionArgs.front() = std::move(argument);
    } else if (count > 1) {
      // Each slot takes the next shifted item, so the first mark in the template gets the first
      // argument.
      std::vector<std::string> arguments(count);
      for (std::string& argument : arguments) argument = EvalArgumentText(form, base.ArgStack.Shift());
      base.FunctionArgs = std::move(arguments);
    }
  }
  TRunControl record;
  record.Kind = kCallRecord;
  // The caller's path is moved into the record rather than copied. It is replaced by a copy of the
  // label's TypeTag made through the spare-text pool.
  record.File = std::move(base.ScriptPath);
  record.Start = base.CurPos;
  // Start keeps the caller's CurPos, and After keeps the label's position.
  record.After = label.Ref.position;
  base.ScriptPath = CopyPathText(label.TypeTag);
  base.Words.PushScope();
  base.ControlStack.Push(std::move(record));
  // CurPos is set last. The run loop that called RunWord then goes on from the label's first
  // statement.
  base.CurPos = label.Ref.position;
}

void CallLabelNested(TfrmSora& form, THashNode& label) {
  TSoraBase& base = form.Base();
  NestedRun nested(base);
  // CurPos is cleared before EnterLabel, so the call record it pushes holds a null Start instead
  // of the caller's position.
  base.CurPos = nullptr;
  EnterLabel(form, label);
  RunLoop(form);
}

void RunWord(TfrmSora& form, THashNode& word) {
  // A label is only entered here, and its body runs later in the current run loop.
  // CallFunctionWord runs it to the end instead.
  switch (word.Kind) {
    case kLabelWord:
      EnterLabel(form, word);
      return;
    case kDllWord:
      RunDllWord(form, word);
      return;
    default:
      Dispatch(form, word);
  }
}

void TfrmSora::RunCommandWord(THashNode& word) { Dispatch(*this, word); }

// The loop starts at the label's position without EnterLabel, so no arguments are bound and no
// call record or scope is pushed.
void TfrmSora::RunLabelAsValue(THashNode& word) {
  TSoraBase& base = Base();
  NestedRun nested(base);
  base.CurPos = word.Ref.position;
  RunLoop(*this);
}

void TfrmSora::CallFunctionWord(THashNode& word) {
  // When a label is used as a function it runs nested to its return, so its result exists before
  // evaluation goes on.
  if (word.Kind == kLabelWord) return CallLabelNested(*this, word);
  if (word.Kind == kDllWord) return RunDllWord(*this, word);
  Dispatch(*this, word);
}

// Without the part model only the mothership word exists, and nothing of it
// can be read or set.
std::string TfrmSora::PartValue(THashNode& part) {
  // Each of the four part hooks forwards to Parts when it is installed; otherwise it raises a
  // script error that names the part.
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

// ReadLineMark gets pos by reference, so the evaluator's position follows the line mark it reads.
void TfrmSora::PassLineBreak(const char*& pos) { ReadLineMark(*this, pos); }

}  // namespace sora
