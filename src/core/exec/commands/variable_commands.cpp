// Registration table of the variable commands: assignment and arithmetic statements, word copying and renaming, variable and dictionary listings.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"単語コピー"_sj, "?から,?へ"_sj, CmdId::CopyWord, nullptr},
    {"名義変更"_sj, "?を,?に"_sj, CmdId::RenameCommand, nullptr},
    {"変数名列挙"_sj, "?以上の"_sj, CmdId::ListVariableNames, nullptr},
    {"ハッシュキー列挙"_sj, "?の"_sj, CmdId::ListHashKeys, nullptr},
    {"辞書項目列挙"_sj, "?の"_sj, CmdId::ListDictionaryItems, nullptr},
    {"入れる"_sj, "?を,?に"_sj, CmdId::Assign, nullptr},
    {"代入"_sj, "?を,?に"_sj, CmdId::Assign, nullptr},
    {"足す"_sj, "?に,?を"_sj, CmdId::Add, nullptr},
    {"引く"_sj, "?から,?を"_sj, CmdId::Subtract, nullptr},
    {"掛ける"_sj, "?に,?を"_sj, CmdId::Multiply, nullptr},
    {"割る"_sj, "?を,?で"_sj, CmdId::Divide, nullptr},
};

}  // namespace

extern const CommandFamily kVariableFamily;
const CommandFamily kVariableFamily{"変数"_sj, kRows};

}  // namespace sora
