// The progress window of the network commands and the reading of the mail and FTP system variables.
#include "lib/net/net_progress.hpp"

#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"

namespace sora {

std::string SystemText(TfrmSora& form, std::string_view name) {
  const THashNode* word = form.Base().Words.Find(name);
  return word ? word->GetValue() : std::string();
}

NetProgress::NetProgress(TfrmSora& form, std::string_view label) {
  const bool shown = SystemText(form, "進行度表示ダイアログ"_sj) == "1";
  // The button's own flag is what the transfer checks; the action has
  // nothing more to do, but its presence enables the button.
  dialog_ = form.GetPlatform().Dialogs().OpenProgress(shown, [] {});
  dialog_->SetMessage(label);
  watch_.dialog = dialog_.get();
  watch_.events = &form.GetPlatform().Events();
  watch_.lastPump = watch_.events->NowMs();
}

void NoteTransferCause(TfrmSora& form, const TransferOutcome& outcome) {
  if (!outcome.certificateFailed) return;
  CollectedErrorText() += FormatErrorLine(form.Base(), Format(msg::kCertificateUnverified, outcome.message));
  CollectedErrorText() += "\r\n";
}

}  // namespace sora
