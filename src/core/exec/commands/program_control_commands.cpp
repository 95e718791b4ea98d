// Registration table of the program-control commands: ending the program and setting the end-processing label.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"おわり"_sj, ""_sj, CmdId::End, nullptr},
    {"終わり"_sj, ""_sj, CmdId::End, nullptr},
    {"おわる"_sj, ""_sj, CmdId::End, nullptr},
    {"終了処理設定"_sj, "?に"_sj, CmdId::SetEndHandler, nullptr},
};

}  // namespace

extern const CommandFamily kProgramControlFamily;
const CommandFamily kProgramControlFamily{"プログラム制御"_sj, kRows};

}  // namespace sora
