// Error recovery by the script's chosen error mode.
#include "core/exec/error_recovery.hpp"

#include "core/exec/debug_dialog.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"

namespace sora {

void ShowErrorDialog(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // The dialog offers debugging according to DebugMode, and its choice decides the steps below.
  const ErrorChoice choice = form.GetPlatform().Dialogs().ErrorDialog(CollectedErrorText(), base.DebugMode);
  if (choice == ErrorChoice::Debug) ShowDebugDialog(form);
  if (choice == ErrorChoice::Quit) {
    base.StopRequest = true;
    base.CurPos = nullptr;
    form.CloseRequested = true;
    form.ExitStatus = 1;
  }
}

void RecoverFromError(TfrmSora& form, const std::exception& error) {
  TSoraBase& base = form.Base();
  // The message is stored before any branch, so an error handler can read it.
  if (base.ErrorMessageWord) base.ErrorMessageWord->SetValue(error.what());
  if (base.ErrorLabel) {
    // An error raised inside the handler drops the label, so a further error cannot loop back into
    // it, and it reports instead.
    if (base.InErrorHandler) {
      base.ErrorLabel = nullptr;
      CollectedErrorText().insert(0, FormatErrorLine(base, msg::kErrorInErrorHandler) + "\r\n");
      ShowErrorDialog(form);
      base.InErrorHandler = false;
    } else {
      // The failing position is saved so the handler can resume after it.
      base.ResumePos = base.CurPos;
      base.CurPos = base.ErrorLabel->Ref.position;
      base.InErrorHandler = true;
    }
    return;
  }
  if (!base.ErrorWarn) return;
  // Text already collected is kept, and only an empty buffer gets this error's line.
  if (CollectedErrorText().empty())
    CollectedErrorText() = FormatErrorLine(base, error.what()) + "\r\n" + std::string(msg::kSystemError);
  ShowErrorDialog(form);
}

}  // namespace sora
