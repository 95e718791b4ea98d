// Registration table of the main-window and form commands: the main window, forms, menus and trees.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/frm_sora.hpp"
#include "gui/parts/dialog_settings.hpp"

namespace sora {

namespace {

// 母艦浮上: shows the main window that start-up left hidden because the
// program says this command; the terminal has no window to show.
void cmd_raise_main_window(TfrmSora& f) {
  MainWindow* window = f.GetPlatform().Window();
  if (!window) return;
  window->SetCaption(MainWindowCaption(f));
  window->Show();
  f.GetPlatform().Events().RunPending();
}

// The other handlers of this family are not built yet: their rows have a
// null handler, so calling one of them raises the not-implemented error.
const CommandDef kRows[] = {
    {"最大化"_sj, "?を"_sj, CmdId::Maximize, nullptr},
    {"最小化"_sj, "?を"_sj, CmdId::Minimize, nullptr},
    {"フォーム元のサイズ"_sj, "?を"_sj, CmdId::RestoreForm, nullptr},
    {"母艦浮上"_sj, ""_sj, CmdId::RaiseMainWindow, cmd_raise_main_window},
    {"母艦最大化"_sj, ""_sj, CmdId::MaximizeMainWindow, nullptr},
    {"母艦最小化"_sj, ""_sj, CmdId::MinimizeMainWindow, nullptr},
    {"母艦元のサイズ"_sj, ""_sj, CmdId::RestoreMainWindow, nullptr},
    {"母艦アイコン"_sj, "?を"_sj, CmdId::SetMainWindowIcon, nullptr},
    {"母艦全画面化"_sj, ""_sj, CmdId::FullScreenMainWindow, nullptr},
    {"母艦スタイル設定"_sj, "?に"_sj, CmdId::SetMainWindowStyle, nullptr},
    {"タスクトレイへアイコン表示"_sj, "?"_sj, CmdId::ShowTrayIcon, nullptr},
    {"フォーム閉じる"_sj, "?の"_sj, CmdId::CloseForm, nullptr},
    {"ダイアログ表示"_sj, "?を"_sj, CmdId::ShowDialog, nullptr},
    {"フォーム表示"_sj, "?の"_sj, CmdId::ShowForm, nullptr},
    {"メニュー作成"_sj, "?を"_sj, CmdId::CreateMenu, nullptr},
    {"メニュー追加"_sj, "?に,?を"_sj, CmdId::AddMenu, nullptr},
    {"メニューパス作成"_sj, "?を"_sj, CmdId::CreateMenuPath, nullptr},
    {"ツリーアイテム追加"_sj, "?に,?の"_sj, CmdId::AddTreeItem, nullptr},
    {"ツリーアイテム削除"_sj, "?の,?を"_sj, CmdId::DeleteTreeItem, nullptr},
    {"ツリー展開"_sj, "?の,?を"_sj, CmdId::ExpandTree, nullptr},
    {"ツリー折りたたむ"_sj, "?の,?を"_sj, CmdId::CollapseTree, nullptr},
};

}  // namespace

extern const CommandFamily kFormFamily;
const CommandFamily kFormFamily{"母艦とフォーム"_sj, kRows};

}  // namespace sora
