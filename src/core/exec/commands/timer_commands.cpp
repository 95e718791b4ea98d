// Registration table of the timer commands: waiting for events, waiting a time and the script timer.
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "base/sjis_literal.hpp"
#include "base/stop_signal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"

namespace sora {

namespace {

// 待機: the top level stops here and the program waits for events.  In the
// terminal nothing can start code afterwards, so the program then ends.
void cmd_wait_for_events(TfrmSora& form) {
  form.Base().ControlStack.ClearFrame();
  form.Base().CurPos = nullptr;
}

// 待つ: sleeps for the given number of seconds (fractions allowed).  A
// terminal signal cuts the sleep short (nanosleep returns early with EINTR;
// std::this_thread::sleep_for would sleep on), so the run stops at once.
void cmd_wait(TfrmSora& form) {
  const long double seconds = PopNumber(form);
  if (!(seconds > 0)) return;
  const long long milliseconds = std::llround(std::min<long double>(seconds, 86400.0L * 365) * 1000);
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR)
    if (StopSignal() != 0) return;
}

const CommandDef kRows[] = {
    {"待機"_sj, ""_sj, CmdId::WaitForEvents, cmd_wait_for_events},
    {"タイマー設定"_sj, "?秒後に,?へ飛ぶ"_sj, CmdId::SetTimer, nullptr},
    {"タイマー解除"_sj, ""_sj, CmdId::ClearTimer, nullptr},
    {"待つ"_sj, "?秒"_sj, CmdId::Wait, cmd_wait},
};

}  // namespace

extern const CommandFamily kTimerFamily;
const CommandFamily kTimerFamily{"タイマー"_sj, kRows};

}  // namespace sora
