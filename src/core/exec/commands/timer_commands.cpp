// Timer commands: waiting for events, waiting a time while events run, and the script timer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/events.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

constexpr long double kMaxMilliseconds = 4294967295.0L;  // what 32 bits hold

// Seconds as whole milliseconds, truncated; outside 32 bits (or not a
// number) it is a range error.
std::int64_t Milliseconds(long double seconds, long double lowest) {
  const long double milliseconds = std::trunc(seconds * 1000);
  if (!(milliseconds >= lowest && milliseconds <= kMaxMilliseconds)) throw std::out_of_range("Range check error");
  return static_cast<std::int64_t>(milliseconds);
}

// A label name as written, without evaluating it: one pair of back quotes
// or double quotes goes, so 「」 names no label.
std::string LabelName(std::string raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') return raw.substr(1, raw.size() - 2);
  return UnquoteName(std::move(raw));
}

// 待機: the running code ends here, its records with it; from then on only
// events run code.
// Destroyed parts waiting to be released are freed soon after.
void cmd_wait_for_events(TfrmSora& form) {
  form.Base().ControlStack.ClearFrame();
  form.Base().CurPos = nullptr;
  if (form.Parts) form.Parts->EnterWaiting(form);
}

// 待つ: waits the given seconds asleep while events are delivered.  Events
// that enter meanwhile only redirect the run loop, so their code runs after
// this command; a part event, a stop or a close ends the wait early, the
// script timer does not.
void cmd_wait(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::int64_t milliseconds = Milliseconds(PopNumber(form), -kMaxMilliseconds);
  EventLoop& loop = form.GetPlatform().Events();
  const std::int64_t deadline = loop.NowMs() + std::max<std::int64_t>(milliseconds, 0);
  loop.RunPending();
  base.EventStarted = false;
  loop.RunUntil(deadline, [&form, &base] { return base.StopRequest || base.EventStarted || form.CloseRequested || StopSignal() != 0;
  });
}

// タイマー設定: the label runs once after the given seconds; a later setting
// replaces the earlier one, an empty label switches the timer off.
void cmd_set_timer(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name = LabelName(PopRaw(form));
  const long double seconds = PopNumber(form);
  if (name.empty()) {
    StopScriptTimer(form);
    base.TimerEntry = nullptr;
    return;
  }
  const THashNode* label = base.Words.FindScoped(name);
  if (label == nullptr || label->Kind != kLabelWord) RaiseScriptError(base, msg::kUndefinedJumpLabel, name);
  StartScriptTimer(form, static_cast<std::uint32_t>(Milliseconds(seconds, 0)), label->Ref.position);
}

// タイマー解除: the timer stops; its label is kept.
void cmd_clear_timer(TfrmSora& form) { StopScriptTimer(form); }

const CommandDef kRows[] = {
    {"待機"_sj, ""_sj, CmdId::WaitForEvents, cmd_wait_for_events},
    {"タイマー設定"_sj, "?秒後に,?へ飛ぶ"_sj, CmdId::SetTimer, cmd_set_timer},
    {"タイマー解除"_sj, ""_sj, CmdId::ClearTimer, cmd_clear_timer},
    {"待つ"_sj, "?秒"_sj, CmdId::Wait, cmd_wait},
};

}  // namespace

extern const CommandFamily kTimerFamily;
const CommandFamily kTimerFamily{"タイマー"_sj, kRows};

}  // namespace sora
