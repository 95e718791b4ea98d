// Registration table of the packing commands: packing files into containers and executables, and starting programs.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"ファイル合成"_sj, "?を, ?へ"_sj, CmdId::PackFiles, nullptr},
    {"合成ファイル取り出す"_sj, "?から,?を"_sj, CmdId::ExtractPackedFile, nullptr},
    {"そらもく実行ファイル作成"_sj, "?と,?から,?へ"_sj, CmdId::BuildExecutable, nullptr},
    {"そらもくミニ実行ファイル作成"_sj, "?と,?から,?へ"_sj, CmdId::BuildMiniExecutable, nullptr},
    {"起動"_sj, "?を"_sj, CmdId::Launch, nullptr},
    {"起動して終了まで待機"_sj, "?を"_sj, CmdId::LaunchAndWait, nullptr},
};

}  // namespace

extern const CommandFamily kPackedFamily;
const CommandFamily kPackedFamily{"ファイル合成と起動"_sj, kRows};

}  // namespace sora
