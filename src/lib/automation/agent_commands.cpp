// Registration table of the desktop agent commands.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// FIXME: the handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"エージェントマーリンを呼ぶ"_sj, ""_sj, CmdId::AgentCallMerlin, nullptr},
    {"エージェント終了"_sj, ""_sj, CmdId::AgentQuit, nullptr},
    {"エージェントロード"_sj, "?を,?で"_sj, CmdId::AgentLoad, nullptr},
    {"エージェントアンロード"_sj, ""_sj, CmdId::AgentUnload, nullptr},
    {"エージェント表示"_sj, ""_sj, CmdId::AgentShow, nullptr},
    {"エージェント非表示"_sj, ""_sj, CmdId::AgentHide, nullptr},
    {"エージェント動作"_sj, "?の"_sj, CmdId::AgentPlay, nullptr},
    {"エージェント言う"_sj, "?と"_sj, CmdId::AgentSpeak, nullptr},
    {"エージェント移動"_sj, "?へ"_sj, CmdId::AgentMove, nullptr},
    {"エージェント言語変更"_sj, "?に"_sj, CmdId::AgentSetLanguage, nullptr},
    {"エージェント止める"_sj, ""_sj, CmdId::AgentStop, nullptr},
    {"エージェント待つ"_sj, ""_sj, CmdId::AgentWait, nullptr},
    {"エージェントサイズ変更"_sj, "?に"_sj, CmdId::AgentSetSize, nullptr},
    {"エージェントピッチ変更"_sj, "?に"_sj, CmdId::AgentSetPitch, nullptr},
    {"エージェント速度変更"_sj, "?に"_sj, CmdId::AgentSetSpeed, nullptr},
    {"エージェント情報取得"_sj, ""_sj, CmdId::AgentInfo, nullptr},
};

}  // namespace

extern const CommandFamily kAgentFamily;
const CommandFamily kAgentFamily{"エージェント"_sj, kRows};

}  // namespace sora
