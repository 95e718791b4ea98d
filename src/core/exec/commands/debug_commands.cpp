// Registration table of the debugging commands: the debug dialog, line stop, inspection, logging and dumps.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"DEBUG"_sj, ""_sj, CmdId::Debug, nullptr},
    {"デバッグ"_sj, ""_sj, CmdId::Debug, nullptr},
    {"改行で実行を止める"_sj, ""_sj, CmdId::StopAtLineEnd, nullptr},
    {"_P"_sj, "?"_sj, CmdId::Inspect, nullptr},
    {"ログる"_sj, "?を,?で"_sj, CmdId::LogVariable, nullptr},
    {"バイナリダンプ"_sj, "?を"_sj, CmdId::BinaryDump, nullptr},
};

}  // namespace

extern const CommandFamily kDebugFamily;
const CommandFamily kDebugFamily{"デバッグ"_sj, kRows};

}  // namespace sora
