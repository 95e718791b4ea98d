// The part-operation commands: operations on parts, editing, browsers, tabs, grids, the clipboard and fonts.
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/words/value.hpp"

namespace sora {

namespace {

// --- The clipboard, the installed fonts and the mouse cursor ---------------

ClipboardService& Clipboard(TfrmSora& f) { return f.GetPlatform().Clipboard(); }

void cmd_copy_to_clipboard(TfrmSora& f) { Clipboard(f).SetText(PopArg(f)); }

void cmd_get_clipboard(TfrmSora& f) { SetTextResult(f, Clipboard(f).Text()); }

void cmd_list_fonts(TfrmSora& f) {
  std::string lines;
  for (const std::string& name : f.GetPlatform().Desktop().InstalledFonts()) lines.append(name).append("\r\n");
  SetTextResult(f, std::move(lines));
}

void cmd_show_cursor(TfrmSora& f) { f.GetPlatform().Desktop().ShowMouseCursor(StrToValue(PopArg(f)) != 0); }

// FIXME: the rows with a null handler are not built yet; calling one raises
// the not-implemented error.
const CommandDef kRows[] = {
    {"コピー"_sj, "?を"_sj, CmdId::CopyToClipboard, cmd_copy_to_clipboard},
    {"クリップボード取得"_sj, ""_sj, CmdId::GetClipboard, cmd_get_clipboard},
    {"フォント一覧を取得"_sj, ""_sj, CmdId::ListFonts, cmd_list_fonts},
    {"オブジェクト丸く"_sj, "?で,?の"_sj, CmdId::RoundPartCorners, nullptr},
    {"中央へ移動"_sj, "?を"_sj, CmdId::MoveToCenter, nullptr},
    {"注目"_sj, "?に"_sj, CmdId::Focus, nullptr},
    {"最前面"_sj, "?を"_sj, CmdId::BringToFront, nullptr},
    {"最背面"_sj, "?を"_sj, CmdId::SendToBack, nullptr},
    {"メッセージ送信"_sj, "?に,?と"_sj, CmdId::SendMessage, nullptr},
    {"カーソル表示"_sj, "?"_sj, CmdId::ShowCursor, cmd_show_cursor},
    {"元に戻す実行"_sj, "?の"_sj, CmdId::Undo, nullptr},
    {"全て選択を実行"_sj, "?の"_sj, CmdId::SelectAll, nullptr},
    {"選択文字列切り取り"_sj, "?の"_sj, CmdId::CutSelection, nullptr},
    {"選択文字列コピー"_sj, "?の"_sj, CmdId::CopySelection, nullptr},
    {"選択文字列貼り付け"_sj, "?の"_sj, CmdId::PasteSelection, nullptr},
    {"Tエディタ設定"_sj, "?の"_sj, CmdId::ConfigureTEditor, nullptr},
    {"Tエディタ設定を保存"_sj, "?を,?へ"_sj, CmdId::SaveTEditorSettings, nullptr},
    {"Tエディタ設定を読込"_sj, "?を,?から"_sj, CmdId::LoadTEditorSettings, nullptr},
    {"ブラウザ進む"_sj, "?の"_sj, CmdId::BrowserForward, nullptr},
    {"ブラウザ戻る"_sj, "?の"_sj, CmdId::BrowserBack, nullptr},
    {"ブラウザHTML取得"_sj, "?の"_sj, CmdId::BrowserGetHtml, nullptr},
    {"ブラウザHTML書く"_sj, "?へ,?を"_sj, CmdId::BrowserWriteHtml, nullptr},
    {"タブ追加"_sj, "?に,?の"_sj, CmdId::AddTab, nullptr},
    {"タブ削除"_sj, "?の,?を"_sj, CmdId::DeleteTab, nullptr},
    {"タブ有効変更"_sj, "?を,?に"_sj, CmdId::SetTabEnabled, nullptr},
    {"タブ位置変更"_sj, "?で,?に"_sj, CmdId::SetTabPosition, nullptr},
    {"グリッド一行選択変更"_sj, "?で,?に"_sj, CmdId::GridSelectRow, nullptr},
    {"リッチエディタ選択属性変更"_sj, "?の"_sj, CmdId::RichEditSetSelectionStyle, nullptr},
    {"リッチエディタ保存"_sj, "?を,?へ"_sj, CmdId::RichEditSave, nullptr},
};

}  // namespace

extern const CommandFamily kPartOperationFamily;
const CommandFamily kPartOperationFamily{"部品の操作"_sj, kRows};

}  // namespace sora
