// Registration table of the conditional and loop commands: conditionals, case branches, loops and loop exits.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"抜ける"_sj, ""_sj, CmdId::BreakLoop, nullptr},
    {"続ける"_sj, ""_sj, CmdId::ContinueLoop, nullptr},
    {"もし"_sj, ""_sj, CmdId::If, nullptr},
    {"ならば"_sj, ""_sj, CmdId::Then, nullptr},
    {"なら"_sj, ""_sj, CmdId::ThenShort, nullptr},
    {"違えば"_sj, ""_sj, CmdId::Else, nullptr},
    {"でなければ"_sj, ""_sj, CmdId::Else, nullptr},
    {"条件分岐"_sj, "?で"_sj, CmdId::Switch, nullptr},
    {"繰り返す"_sj, "?を,?から,?まで"_sj, CmdId::CounterLoop, nullptr},
    {"反復"_sj, "?を"_sj, CmdId::ForEachLine, nullptr},
    {"ループ"_sj, "?で"_sj, CmdId::WhileLoop, nullptr},
};

}  // namespace

extern const CommandFamily kLoopFamily;
const CommandFamily kLoopFamily{"条件と繰り返し"_sj, kRows};

}  // namespace sora
