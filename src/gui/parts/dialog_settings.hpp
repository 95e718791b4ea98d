// The dialog settings a script controls: the dialog system variables, the caption, the dialog rectangle, results on cancel.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace sora {

class TfrmSora;

// The value of a global word (a system variable), or empty when it is gone.
std::string GlobalValue(TfrmSora& form, std::string_view name);

// The mothership's caption: the title a script gave it, or the application's
// name while it has none.
std::string MainWindowCaption(TfrmSora& form);

// The frame of a dialog with its own window: caption from ダイアログタイトル
// (the mothership's caption while it is empty), the dialog rectangle, the
// input-method state of ダイアログIMEの状態 (forced off for passwords) and the
// text settings 文字書体, 文字サイズ and 文字色.
DialogFrame MakeDialogFrame(TfrmSora& form, bool ime_off = false);

// What それ receives when a dialog is cancelled: ダイアログキャンセルの値 with
// its own type tag, with the string tag, or its value alone (それ keeps its tag).
enum class CancelResult { WithItsTag, AsString, ValueOnly };
void SetCancelResult(TfrmSora& form, CancelResult kind);

// A rectangle written as "(left,top,right,bottom)": at most four values, each
// an expression, missing ones 0.  More than four raise the coordinate error.
DialogRect ParseDialogRect(TfrmSora& form, std::string_view text);

}  // namespace sora
