// TerminalDialogs: the standard dialogs as prompts on standard error and answers on standard input.
#pragma once

#include <istream>
#include <ostream>

#include "platform/platform.hpp"

namespace sora {

// Where the terminal dialogs talk.  Messages of 言う go to out, prompts and
// problems to err, answers come from in.
struct TerminalStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool inputIsTerminal = false;  // typed passwords are then not echoed
  bool errorIsTerminal = false;  // the progress line is then drawn on err
};

// The process's standard streams.
TerminalStreams ProcessTerminalStreams();

// Every question reads one line (the notepad and the key/value form read to
// the end of input); the end of input cancels.  An answer that cannot be
// read is asked for again.  The desktop's colour, font, file and folder
// choosers become questions answered with a line of text.  The printer
// set-up is the one question the end of input does not cancel: a program
// run without input prints as it is set up, on the default destination.
class TerminalDialogs final : public DialogService {
 public:
  explicit TerminalDialogs(TerminalStreams streams) : streams_(streams) {}

  void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
  ErrorChoice ErrorDialog(std::string_view collected_text, bool debug_button) override;
  void WriteOutput(std::string_view text) override;
  void ShowMessage(const DialogFrame& frame, std::string_view text) override;
  std::optional<std::string> AskText(const DialogFrame& frame, std::string_view prompt, std::string_view initial,
                                     bool password) override;
  YesNoAnswer AskYesNo(std::string_view question, std::string_view caption, bool cancel_button) override;
  std::optional<std::string> AskChoice(const DialogFrame& frame, std::string_view prompt,
                                       std::span<const std::string> items, std::string_view initial,
                                       bool editable) override;
  std::optional<std::string> ChooseButton(const DialogFrame& frame, std::string_view prompt,
                                          std::span<const std::string> captions) override;
  std::optional<std::string> EditMemo(const DialogFrame& frame, std::string_view text) override;
  bool EditItems(const DialogFrame& frame, ItemForm& form) override;
  std::optional<std::uint32_t> ChooseColor() override;
  std::optional<FontChoice> ChooseFont() override;
  std::optional<std::vector<std::string>> ChooseFiles(const FileRequest& request) override;
  std::optional<std::string> ChooseFolder(const FolderRequest& request) override;
  std::optional<PrinterChoice> ChoosePrinter(std::span<const std::string> names, const PrinterChoice& current,
                                             const PapersOf& papers_of) override;
  std::unique_ptr<ProgressDialog> OpenProgress(bool shown, std::function<void()> stop_action) override;

 private:
  void Prompt(std::string_view sjis);
  std::optional<std::string> ReadLine(bool hidden = false);
  // Asks until a line parses; nothing at the end of input or on an empty
  // line when empty_cancels.
  template <typename Parse>
  auto AskUntilRead(bool empty_cancels, Parse parse) -> decltype(parse(std::string_view()));
  std::optional<std::string> ReadFilePath(const FileRequest& request);

  TerminalStreams streams_;
};

}  // namespace sora
