// Registration table of the part commands: creating, finding, destroying and re-parenting parts, and the layout cursor.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"移動"_sj, "?へ"_sj, CmdId::MoveCursor, nullptr},
    {"センタリング"_sj, ""_sj, CmdId::CenterOn, nullptr},
    {"センタリング解除"_sj, ""_sj, CmdId::CenterOff, nullptr},
    {"作成"_sj, "?に,?を,?として"_sj, CmdId::CreatePart, nullptr},
    {"作る"_sj, "?を"_sj, CmdId::MakePart, nullptr},
    {"オブジェクト破壊"_sj, "?の"_sj, CmdId::DestroyPart, nullptr},
    {"部品破壊"_sj, "?の"_sj, CmdId::DestroyPart, nullptr},
    {"オブジェクト全破壊"_sj, ""_sj, CmdId::DestroyAllParts, nullptr},
    {"部品全破壊"_sj, ""_sj, CmdId::DestroyAllParts, nullptr},
    {"部品検索"_sj, "?の"_sj, CmdId::FindPart, nullptr},
    {"その単語に特定"_sj, "?を"_sj, CmdId::PointAtWord, nullptr},
    {"乗せ換える"_sj, "?を,?の上へ"_sj, CmdId::Reparent, nullptr},
    {"乗せる"_sj, "?を,?へ"_sj, CmdId::Reparent, nullptr},
};

}  // namespace

extern const CommandFamily kPartFamily;
const CommandFamily kPartFamily{"部品"_sj, kRows};

}  // namespace sora
