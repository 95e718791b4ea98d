// Registration table of the dialog commands: message boxes and the standard dialogs.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"言う"_sj, "?と"_sj, CmdId::Say, nullptr},
    {"尋ねる"_sj, "?と"_sj, CmdId::Ask, nullptr},
    {"二択"_sj, "?と"_sj, CmdId::AskYesNo, nullptr},
    {"三択"_sj, "?と"_sj, CmdId::AskYesNoCancel, nullptr},
    {"どれか尋ねる"_sj, "?が,?の"_sj, CmdId::AskChoice, nullptr},
    {"リストから選択"_sj, "?を,?の"_sj, CmdId::SelectFromList, nullptr},
    {"ボタンで選択"_sj, "?を,?の"_sj, CmdId::SelectByButton, nullptr},
    {"メモ記入"_sj, "?の"_sj, CmdId::EnterMemo, nullptr},
    {"項目記入"_sj, "?を"_sj, CmdId::EnterItems, nullptr},
    {"色選択"_sj, ""_sj, CmdId::ChooseColor, nullptr},
    {"フォント選択"_sj, ""_sj, CmdId::ChooseFont, nullptr},
    {"パスワード入力"_sj, "?の"_sj, CmdId::EnterPassword, nullptr},
    {"読込ファイル選択"_sj, "?の"_sj, CmdId::ChooseFileToRead, nullptr},
    {"書込ファイル選択"_sj, "?の"_sj, CmdId::ChooseFileToWrite, nullptr},
    {"フォルダ選択"_sj, ""_sj, CmdId::ChooseFolder, nullptr},
    {"フォルダ拡張選択"_sj, "?の"_sj, CmdId::ChooseFolderEx, nullptr},
    {"ダイアログサイズ設定"_sj, "?に"_sj, CmdId::SetDialogSize, nullptr},
};

}  // namespace

extern const CommandFamily kDialogFamily;
const CommandFamily kDialogFamily{"ダイアログ"_sj, kRows};

}  // namespace sora
