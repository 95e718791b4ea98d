// The progress window of the network commands and the reading of the mail and FTP system variables.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lib/net/curl_transfer.hpp"
#include "platform/platform.hpp"

namespace sora {

class TfrmSora;

// The value of a system variable (empty when missing).
std::string SystemText(TfrmSora& form, std::string_view name);

// The progress window of one transfer, shown when 進行度表示ダイアログ is
// "1", its stop button enabled, and the watch that reports to it.  The
// window closes when this object dies, on failure too.
class NetProgress {
 public:
  NetProgress(TfrmSora& form, std::string_view label);
  NetProgress(const NetProgress&) = delete;
  NetProgress& operator=(const NetProgress&) = delete;

  ProgressDialog& Dialog() { return *dialog_; }
  TransferWatch& Watch() { return watch_; }

 private:
  std::unique_ptr<ProgressDialog> dialog_;
  TransferWatch watch_;
};

// Adds a cause line to the collected error text, before the command's own
// error, when a certificate could not be verified: the command's message
// alone would not say why an https transfer failed.
void NoteTransferCause(TfrmSora& form, const TransferOutcome& outcome);

}  // namespace sora
