// Registration table of the desktop commands: other programs' windows, keyboard and mouse.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"エクスプローラーで開く"_sj, "?を"_sj, CmdId::OpenInExplorer, nullptr},
    {"アクティブ"_sj, "?を"_sj, CmdId::Activate, nullptr},
    {"キー送信"_sj, "?に,?を"_sj, CmdId::SendKeys, nullptr},
    {"ウインドウ列挙"_sj, ""_sj, CmdId::ListWindows, nullptr},
    {"ウィンドウ列挙"_sj, ""_sj, CmdId::ListWindows, nullptr},
    {"WINDOWS終了"_sj, ""_sj, CmdId::ShutdownWindows, nullptr},
    {"WINDOWS再起動"_sj, ""_sj, CmdId::RestartWindows, nullptr},
    {"窓ハンドル検索"_sj, "?を"_sj, CmdId::FindWindowHandle, nullptr},
    {"窓ハンドル内検索"_sj, "?の,?を"_sj, CmdId::FindChildWindowHandle, nullptr},
    {"窓ハンドル列挙"_sj, ""_sj, CmdId::ListWindowHandles, nullptr},
    {"窓ハンドル内列挙"_sj, "?の"_sj, CmdId::ListChildWindowHandles, nullptr},
    {"窓ハンドル親取得"_sj, "?の"_sj, CmdId::WindowHandleParent, nullptr},
    {"窓ハンドルテキスト取得"_sj, "?の"_sj, CmdId::WindowHandleGetText, nullptr},
    {"窓ハンドルテキスト設定"_sj, "?へ,?を"_sj, CmdId::WindowHandleSetText, nullptr},
    {"窓ハンドルクリック"_sj, "?を"_sj, CmdId::WindowHandleClick, nullptr},
    {"窓ハンドルサイズ取得"_sj, "?の"_sj, CmdId::WindowHandleGetSize, nullptr},
    {"窓ハンドルサイズ設定"_sj, "?を,?に"_sj, CmdId::WindowHandleSetSize, nullptr},
    {"窓ハンドル座標検索"_sj, "?を"_sj, CmdId::WindowHandleFromPoint, nullptr},
    {"窓ハンドル内座標検索"_sj, "?を"_sj, CmdId::ChildWindowHandleFromPoint, nullptr},
    {"窓座標クリック"_sj, "?の"_sj, CmdId::ClickWindowAt, nullptr},
    {"窓座標テキスト設定"_sj, "?へ,?を"_sj, CmdId::SetWindowTextAt, nullptr},
    {"窓座標リストインデックス設定"_sj, "?へ,?を"_sj, CmdId::SetListIndexAt, nullptr},
    {"マウス移動"_sj, "?へ"_sj, CmdId::MoveMouse, nullptr},
    {"マウスクリック"_sj, ""_sj, CmdId::ClickMouse, nullptr},
    {"マウス座標取得"_sj, ""_sj, CmdId::GetMousePosition, nullptr},
};

}  // namespace

extern const CommandFamily kDesktopFamily;
const CommandFamily kDesktopFamily{"デスクトップ"_sj, kRows};

}  // namespace sora
