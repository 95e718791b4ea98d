// Registration table of the label commands: jumps, subroutines, function arguments, local scopes, running text and including files.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"飛ぶ"_sj, "?へ"_sj, CmdId::Jump, nullptr},
    {"呼ぶ"_sj, "?を"_sj, CmdId::Call, nullptr},
    {"戻る"_sj, ""_sj, CmdId::Return, nullptr},
    {"ここから"_sj, ""_sj, CmdId::LocalBlockBegin, nullptr},
    {"ここまで"_sj, ""_sj, CmdId::LocalBlockEnd, nullptr},
    {"そらもくする"_sj, "?を"_sj, CmdId::RunText, nullptr},
    {"取り込む"_sj, "?を"_sj, CmdId::Include, nullptr},
    {"ローカル変数"_sj, "?を"_sj, CmdId::LocalVariable, nullptr},
    {"関数定義"_sj, "?を,?で"_sj, CmdId::DefineFunction, nullptr},
    {"引数取得"_sj, "?に"_sj, CmdId::GetArguments, nullptr},
    {"引数得る"_sj, "?に,?番目の"_sj, CmdId::GetArgument, nullptr},
};

}  // namespace

extern const CommandFamily kLabelFamily;
const CommandFamily kLabelFamily{"ラベルと関数"_sj, kRows};

}  // namespace sora
