// WxDialogs: the standard dialogs as wx dialogs over the main window.
#pragma once

#include "platform/platform.hpp"

namespace sora {

class MainFrame;

// The dialogs not built here yet keep the base class's "not available"
// error.
class WxDialogs final : public DialogService {
 public:
  explicit WxDialogs(MainFrame& frame) : frame_(frame) {}

  void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
  ErrorChoice ErrorDialog(std::string_view collected_text, bool debug_button) override;
  void WriteOutput(std::string_view text) override;
  void ShowMessage(const DialogFrame& frame, std::string_view text) override;

 private:
  MainFrame& frame_;
};

}  // namespace sora
