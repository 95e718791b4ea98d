// Events entering the interpreter, the script timer, and the program's life after its top level.
#include "core/exec/events.hpp"

#include <string>

#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/word_table.hpp"

namespace sora {
namespace {

// Leaves an event-return record and a local scope and moves the run loop to
// the event code; returning from the record (the end of the code, 戻る,
// 抜ける, 続ける) brings back the position, the script path and the scope.
void RedirectToEvent(TSoraBase& base, const char* entry) {
  TRunControl record;
  record.Kind = kEventRecord;
  record.Start = base.CurPos;
  record.After = entry;
  record.File = base.ScriptPath;
  base.Words.PushScope();
  base.ControlStack.Push(record);
  base.CurPos = entry;
}

}  // namespace

bool RunLoopActive(const TfrmSora& form) { return form.RunningCommand != nullptr; }

void EnterEvent(TfrmSora& form, const char* entry) {
  if (entry == nullptr) return;
  TSoraBase& base = form.Base();
  if (RunLoopActive(form)) {
    RedirectToEvent(base, entry);
    return;
  }
  // No record: 戻る at the top of this code finds the frame empty and
  // simply ends it.
  NestedRun run(base);
  base.CurPos = entry;
  RunLoop(form);
}

void EnterPartEvent(TfrmSora& form, THashNode& part, const char* entry) {
  if (entry == nullptr) return;
  TSoraBase& base = form.Base();
  base.EventStarted = true;
  // イベントオブジェクト and そ become words of this part (a copy of the
  // part word's attributes), before the event's scope is pushed.
  if (THashNode* object = base.Words.Find("イベントオブジェクト"_sj)) object->CopyAttributes(part);
  if (base.SoWord != nullptr) base.SoWord->CopyAttributes(part);
  if (RunLoopActive(form)) {
    RedirectToEvent(base, entry);
    return;
  }
  // Idle: the code runs here, in the current frame.  Its record returns to
  // no position, which ends this loop exactly when the event code returns;
  // the idle position is put back afterwards.
  struct RestorePosition {
    TSoraBase& base;
    const char* position;
    ~RestorePosition() { base.CurPos = position; }
  } restore{base, base.CurPos};
  base.CurPos = nullptr;
  RedirectToEvent(base, entry);
  RunLoop(form);
}

void StartScriptTimer(TfrmSora& form, std::uint32_t milliseconds, const char* entry) {
  StopScriptTimer(form);
  form.Base().TimerEntry = entry;
  form.ScriptTimer = form.GetPlatform().Events().AddTimer(milliseconds, false, [&form] {
    // One shot: the timer is off before its code runs, so the code may set
    // it again.
    form.ScriptTimer = 0;
    EnterEvent(form, form.Base().TimerEntry);
  });
}

void StopScriptTimer(TfrmSora& form) {
  if (form.ScriptTimer == 0) return;
  form.GetPlatform().Events().CancelTimer(form.ScriptTimer);
  form.ScriptTimer = 0;
}

void RunEventsWhileAlive(TfrmSora& form) {
  EventLoop& loop = form.GetPlatform().Events();
  const auto over = [&form, &loop] {
    return form.CloseRequested || form.Base().StopRequest || StopSignal() != 0 || !loop.HasEventSources();
  };
  if (!over()) loop.RunUntil(-1, over);
}

}  // namespace sora
