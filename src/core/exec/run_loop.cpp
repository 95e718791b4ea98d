// The run loop over the control stack, and closing the program.
#include "core/exec/run_loop.hpp"

#include "base/stop_signal.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/control_flow.hpp"
#include "core/exec/error_recovery.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/label_calls.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/statement.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {

// The caller's path is set aside in a reused text (every function call
// makes a nested run).
NestedRun::NestedRun(TSoraBase& base) : base_(base), position_(base.CurPos), path_(CopyPathText(base.ScriptPath)) {
  base_.ControlStack.OpenFrame();
}

NestedRun::~NestedRun() {
  base_.ControlStack.CloseFrame();
  base_.CurPos = position_;
  base_.ScriptPath.swap(path_);
  KeepPathText(std::move(path_));
}
namespace {

// Takes one step of the step budget; true when it is spent.  A spent budget
// stays at 1, so a run begun after a stop request was cleared ends at once
// too.
bool SpendStep(TSoraBase& base) {
  if (base.StepBudget == 1) {
    base.StopRequest = true;
    return true;
  }
  if (base.StepBudget != 0) --base.StepBudget;
  return false;
}

constexpr std::size_t kMaxRecords = 65535;

// Runs tokens until the end of the text at CurPos.  Returns false when the
// loop must be left altogether (no position, or a stop request).
bool RunPass(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const char* last = nullptr;
  for (;;) {
    if (base.CurPos == nullptr) return false;
    if (*base.CurPos == '\0') return true;
    try {
      if (base.ControlStack.Depth() > kMaxRecords) RaiseScriptError(base, msg::kRunaway);
      // A terminal signal stops the run before the next statement.
      if (base.StopRequest || StopSignal() != 0) return false;
      if (base.CurPos == last) {
        // No progress.  With errors ignored the same position would fail
        // for ever, so after recovery a run still stuck there ends.
        const char* stuck = base.CurPos;
        try {
          RaiseScriptError(base, msg::kSystemError);
        } catch (const std::exception& error) {
          RecoverFromError(form, error);
        }
        if (base.CurPos == stuck) base.CurPos = nullptr;
        continue;
      }
      last = base.CurPos;
      if (SpendStep(base)) return false;
      base.ControlStack.ReleaseRetired(base.CurPos);
      InterpretStep(form);
    } catch (const std::exception& error) {
      RecoverFromError(form, error);
    }
  }
}

void CheckRunControlGuarded(TfrmSora& form) {
  try {
    CheckRunControl(form);
  } catch (const std::exception& error) {
    try {
      TSoraBase& base = form.Base();
      RaiseScriptError(base, std::string(msg::kRunControlError) + error.what() + std::string(msg::kControlStackDepth) +
                                 std::to_string(base.ControlStack.Depth()));
    } catch (const std::exception& wrapped) {
      RecoverFromError(form, wrapped);
    }
  }
}

bool AtText(const TSoraBase& base) { return base.CurPos != nullptr && *base.CurPos != '\0'; }

}  // namespace

void RunLoop(TfrmSora& form) {
  TSoraBase& base = form.Base();
  for (;;) {
    if (!RunPass(form)) return;
    CheckRunControlGuarded(form);
    // A loop with an empty body repeats here without reading a token; each
    // repetition is a step too, so a step budget ends it.
    while (!AtText(base) && base.ControlStack.Depth() > 0 && base.CurPos != nullptr) {
      if (SpendStep(base) || StopSignal() != 0) return;
      CheckRunControlGuarded(form);
    }
    if (!AtText(base)) return;
  }
}

void CheckRunControl(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // A counted or each loop that goes round once more keeps its record where
  // it stands: the same record as popping it and pushing it back.
  if (TRunControl* top = base.ControlStack.MutableTop()) {
    if (top->Kind == kCountedLoop && top->Count != top->Limit) {
      const std::int32_t count = ++top->Count;
      base.CurPos = top->BodyStart();
      SetLoopCount(form, count);
      return;
    }
    if (top->Kind == kEachLoop && top->Count >= 0 && top->Items &&
        static_cast<std::size_t>(top->Count) < top->Items->size()) {
      // Setting それ and the count runs no code: the record stays where it is.
      const std::int32_t count = ++top->Count;
      form.CopyResult((*top->Items)[count - 1], "s");
      SetLoopCount(form, count);
      base.CurPos = top->BodyStart();
      return;
    }
  }
  TRunControl record;
  if (!base.ControlStack.Pop(record)) return;
  switch (record.Kind) {
    case kIfTrueBranch:
    case kIfFalseBranch:
    case kCaseBranch:
      base.CurPos = record.After;
      return;
    case kCounterLoop:
      if (record.Count == record.Limit) {
        base.CurPos = record.After;
        return;
      }
      ++record.Count;
      if (record.Counter) record.Counter->SetValue(std::to_string(record.Count));
      base.CurPos = record.BodyStart();
      base.ControlStack.Push(std::move(record));
      return;
    case kCountedLoop:
      if (record.Count == record.Limit) {
        base.CurPos = record.After;
        return;
      }
      ++record.Count;
      base.CurPos = record.BodyStart();
      {
        const std::int32_t count = record.Count;
        base.ControlStack.Push(std::move(record));
        SetLoopCount(form, count);
      }
      return;
    case kCallRecord:
    case kEventRecord:
      base.CurPos = record.Start;
      base.ScriptPath = std::move(record.File);
      base.Words.PopScope();
      return;
    case kEachLoop: {
      const std::size_t items = record.Items ? record.Items->size() : 0;
      if (record.Count < 0 || static_cast<std::size_t>(record.Count) >= items) {
        base.CurPos = record.After;
        return;
      }
      ++record.Count;
      form.CopyResult((*record.Items)[record.Count - 1], "s");
      SetLoopCount(form, record.Count);
      const char* body = record.BodyStart();
      base.ControlStack.Push(std::move(record));
      base.CurPos = body;
      return;
    }
    case kWhileLoop: {
      const long double value = StrToValue(EvaluateExpression(form, record.Cond));
      if (!TruncatesToZero(value)) {
        ++record.Count;
        SetLoopCount(form, record.Count);
        const char* body = record.BodyStart();
        base.ControlStack.Push(std::move(record));
        base.CurPos = body;
      } else {
        base.CurPos = record.After;
      }
      return;
    }
    default:
      RaiseScriptError(base, std::string(msg::kSystemError) + std::string(msg::kUndefinedConstruct));
  }
}

bool CloseProgram(TfrmSora& form) {
  TSoraBase& base = form.Base();
  if (form.CloseRequested) return true;
  const char* remembered = base.CurPos;
  if (THashNode* label = base.EndLabel) {
    base.EndLabel = nullptr;
    if (base.CannotCloseWord) base.CannotCloseWord->SetValue("0");
    base.CurPos = label->Ref.position;
    base.ControlStack.OpenFrame();
    RunLoop(form);
    base.ControlStack.CloseFrame();
  }
  if (!form.CloseRequested && base.CannotCloseWord && base.CannotCloseWord->GetValue() == "1") {
    base.CurPos = remembered;
    return false;
  }
  base.CurPos = nullptr;
  base.StopRequest = true;
  form.CloseRequested = true;
  return true;
}

}  // namespace sora
