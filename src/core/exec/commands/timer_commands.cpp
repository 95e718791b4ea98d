// Registration table of the timer commands: waiting for events, waiting a time and the script timer.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"待機"_sj, ""_sj, CmdId::WaitForEvents, nullptr},
    {"タイマー設定"_sj, "?秒後に,?へ飛ぶ"_sj, CmdId::SetTimer, nullptr},
    {"タイマー解除"_sj, ""_sj, CmdId::ClearTimer, nullptr},
    {"待つ"_sj, "?秒"_sj, CmdId::Wait, nullptr},
};

}  // namespace

extern const CommandFamily kTimerFamily;
const CommandFamily kTimerFamily{"タイマー"_sj, kRows};

}  // namespace sora
