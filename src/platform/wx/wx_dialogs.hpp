// WxDialogs: the standard dialogs as wx dialogs over the main window.
#pragma once

#include "platform/platform.hpp"

namespace sora {

// A forward declaration is enough, since only a reference is held.
class MainFrame;

// Carries each dialog request to wx, parented to frame_ while it is shown and to no window
// otherwise; WriteOutput instead appends a line to frame_'s output.
class WxDialogs final : public DialogService {
 public:
  // Only a reference is kept, so the MainFrame must outlive this object.
  explicit WxDialogs(MainFrame& frame) : frame_(frame) {}

  void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
  // Returns Quit for its button, for Escape and for closing any other way; Debug can come back
  // only when debug_button is true.
  ErrorChoice ErrorDialog(std::string_view collected_text, bool debug_button) override;
  void WriteOutput(std::string_view text) override;
  // A text too tall is cut to the lines fitting 0.7 of the screen height, followed by "...".
  void ShowMessage(const DialogFrame& frame, std::string_view text) override;
  std::optional<std::string> AskText(const DialogFrame& frame, std::string_view prompt, std::string_view initial,
                                     bool password) override;
  YesNoAnswer AskYesNo(std::string_view question, std::string_view caption, bool cancel_button) override;
  std::optional<std::string> AskChoice(const DialogFrame& frame, std::string_view prompt,
                                       std::span<const std::string> items, std::string_view initial,
                                       bool editable) override;
  // The main window's width is passed on as well.
  std::optional<std::string> ChooseButton(const DialogFrame& frame, std::string_view prompt,
                                          std::span<const std::string> captions) override;
  std::optional<std::string> EditMemo(const DialogFrame& frame, std::string_view text) override;
  bool EditItems(const DialogFrame& frame, ItemForm& form) override;
  // Always true here; ShowDebugger opens the debugger window.
  bool HasDebugger() const override { return true; }
  std::optional<DebugChoice> ShowDebugger(const DebugView& view) override;
  std::optional<std::uint32_t> ChooseColor() override;
  std::optional<FontChoice> ChooseFont() override;
  std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request) override;
  std::optional<std::string> ChooseFolder(const FolderRequest& request) override;
  std::optional<PrinterChoice> ChoosePrinter(std::span<const std::string> names, const PrinterChoice& current,
                                             const PapersOf& papers_of) override;
  std::unique_ptr<ProgressDialog> OpenProgress(bool shown, std::function<void()> stop_action) override;

 private:
  MainFrame& frame_;
};

}  // namespace sora
