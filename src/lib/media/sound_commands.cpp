// Registration table of the sound commands: sound and media playback.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"演奏"_sj, "?を"_sj, CmdId::Play, nullptr},
    {"繰り返し演奏"_sj, "?を"_sj, CmdId::PlayRepeat, nullptr},
    {"演奏停止"_sj, ""_sj, CmdId::StopPlaying, nullptr},
    {"演奏状態"_sj, ""_sj, CmdId::PlayState, nullptr},
    {"MCI送信"_sj, "?を"_sj, CmdId::SendMci, nullptr},
    {"BEEP"_sj, ""_sj, CmdId::Beep, nullptr},
    {"MML演奏"_sj, "?を"_sj, CmdId::PlayMml, nullptr},
};

}  // namespace

extern const CommandFamily kSoundFamily;
const CommandFamily kSoundFamily{"演奏"_sj, kRows};

}  // namespace sora
