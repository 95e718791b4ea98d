// TerminalDialogs.
#include "platform/headless/terminal_dialogs.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "platform/headless/terminal.hpp"
#include "platform/headless/terminal_answers.hpp"

namespace sora {

namespace {

namespace fs = std::filesystem;

// Turns the echo of the terminal off while a password is typed.
class HiddenInput {
 public:
  // Echo is turned off only when asked for and when the terminal settings can be read; active_
  // records whether the change took, so the destructor restores exactly the saved settings and
  // otherwise does nothing.
  explicit HiddenInput(bool active) {
    if (!active || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
  }
  ~HiddenInput() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;
  bool Active() const { return active_; }

 private:
  termios saved_{};
  bool active_ = false;
};

// The progress window as one status line on an interactive error stream,
// redrawn in place; nothing at all on a stream that is not a terminal.
class TerminalProgress final : public ProgressDialog {
 public:
  // line_ is null when the dialog is not shown or the error stream is not a terminal, so Changed
  // draws nothing in those cases.
  TerminalProgress(bool shown, std::function<void()> stop_action, std::ostream* line)
      : ProgressDialog(shown, std::move(stop_action)), line_(shown ? line : nullptr) {}
  ~TerminalProgress() override {
    // Ending a drawn status line with a newline keeps later output from landing on top of it.
    if (drawn_) *line_ << '\n' << std::flush;
  }

 protected:
  void Changed() override {
    if (!line_) return;
    std::string text = ToTerminalText(msg::kProgressCaption) + ": " + ToTerminalText(Message());
    if (Maximum() > 0) {
      // The percentage is clamped: Position 150 of Maximum 100 shows 100%, and a negative position
      // shows 0%; with a Maximum of 0 no percentage is shown.
      const std::int64_t percent = std::clamp<std::int64_t>(Position() * 100 / Maximum(), 0, 100);
      text += " " + std::to_string(percent) + "%";
    }
    // A newline would split the single line that the leading carriage return redraws in place.
    std::replace(text.begin(), text.end(), '\n', ' ');
    *line_ << '\r' << text << "\x1b[K" << std::flush;
    drawn_ = true;
  }

 private:
  std::ostream* line_;
  bool drawn_ = false;
};

// A name that ends in a bare dot, such as "report.", has the extension "." and counts as having
// none.
bool HasExtension(const fs::path& path) { return !path.extension().empty() && path.extension() != "."; }

std::string WithTrailingSlash(std::string path) {
  if (!path.ends_with('/')) path += '/';
  return path;
}

// A typed path taken against a folder, with "." and ".." resolved.
fs::path ResolveTyped(std::string_view sjis, const std::string& folder) {
  // A relative path is joined to folder, or to AbsoluteNativePath("") when folder is empty;
  // lexically_normal then turns "a/../b" into "b" without touching the disk.
  fs::path path(ToNativePath(sjis));
  if (path.is_relative()) path = fs::path(folder.empty() ? AbsoluteNativePath("") : folder) / path;
  return path.lexically_normal();
}

// Symbolic links are resolved first, so a link cannot lead out of the root.
bool IsInside(const fs::path& path, const fs::path& root) {
  std::error_code error;
  // weakly_canonical resolves links in the part of the path that exists; any error counts as
  // outside.
  const fs::path inner = fs::weakly_canonical(path, error);
  if (error) return false;
  fs::path outer = fs::weakly_canonical(root, error);
  if (error) return false;
  // A root that ends in a slash leaves an empty last element that would never match, so it is
  // dropped and only folder names are compared.
  if (!outer.has_filename()) outer = outer.parent_path();
  // The root must be a prefix made of whole path elements: /data/a holds /data/a/b but not
  // /data/ab.
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Descriptions are joined with "|", e.g. two filters give "Text|All".
std::string DescribeFilters(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    if (!text.empty()) text += "|";
    text += filter.description;
  }
  return text;
}

}  // namespace

TerminalStreams ProcessTerminalStreams() {
  // isatty returns 1 only for a terminal; these two flags decide whether passwords are hidden and
  // whether the progress line is drawn.
  return {std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1};
}

void TerminalDialogs::Prompt(std::string_view sjis) { WriteTerminalLine(streams_.err, sjis); }

std::optional<std::string> TerminalDialogs::ReadLine(bool hidden) {
  // Echo is hidden only for a password read from a terminal, and the guard restores it when this
  // function returns, after the line has been read.
  const HiddenInput hide(hidden && streams_.inputIsTerminal);
  std::optional<std::string> line = ReadTerminalLine(streams_.in);
  // The user's Enter was not echoed either.
  if (hide.Active()) streams_.err << '\n' << std::flush;
  return line;
}

template <typename Parse>
auto TerminalDialogs::AskUntilRead(bool empty_cancels, Parse parse) -> decltype(parse(std::string_view())) {
  // The loop ends only when a line parses, at the end of input, or on an empty line when
  // empty_cancels is set; the parse callback prints its own complaint, so a bad line just leads to
  // another read.
  for (;;) {
    const std::optional<std::string> line = ReadLine();
    if (!line || (empty_cancels && TrimAnswer(*line).empty())) return std::nullopt;
    if (auto parsed = parse(std::string_view(*line))) return parsed;
  }
}

// Ordinary messages are program output; warnings and errors go to standard
// error so that a script's output stays clean.
void TerminalDialogs::MessageBox(std::string_view text, std::string_view, MessageIcon icon) {
  const bool problem = icon == MessageIcon::Warning || icon == MessageIcon::Error;
  WriteTerminalLine(problem ? streams_.err : streams_.out, text);
}

// In a terminal the error dialog prints the collected text and stops the
// program, as if its quit button were chosen.
ErrorChoice TerminalDialogs::ErrorDialog(std::string_view collected_text, bool) {
  // Trailing CR LF pairs are stripped because WriteTerminalLine adds a line end of its own.
  std::string_view text = collected_text;
  while (text.ends_with("\r\n")) text.remove_suffix(2);
  WriteTerminalLine(streams_.err, text);
  return ErrorChoice::Quit;
}

void TerminalDialogs::ShowMessage(const DialogFrame&, std::string_view text) { WriteTerminalLine(streams_.out, text); }

void TerminalDialogs::WriteOutput(std::string_view text) { WriteTerminalLine(streams_.out, text); }

std::optional<std::string> TerminalDialogs::AskText(const DialogFrame&, std::string_view prompt,
                                                    std::string_view initial, bool password) {
  Prompt(prompt);
  // The hint shown for a password leaves initial out, so the password is never printed in clear.
  if (!initial.empty())
    Prompt(password ? std::string(msg::kTerminalEmptyLineKeepsHidden) : Format(msg::kTerminalEmptyLineKeeps, initial));
  std::optional<std::string> line = ReadLine(password);
  // Only an exactly empty line keeps initial; at the end of input the result is nullopt.
  if (line && line->empty()) *line = initial;
  return line;
}

YesNoAnswer TerminalDialogs::AskYesNo(std::string_view question, std::string_view, bool cancel_button) {
  const std::string_view hint = cancel_button ? msg::kTerminalYesNoCancelHint : msg::kTerminalYesNoHint;
  Prompt(question);
  Prompt(hint);
  const std::optional<YesNoAnswer> answer = AskUntilRead(false, [&](std::string_view line) {
    const std::optional<YesNoAnswer> parsed = ParseYesNo(line, cancel_button);
    if (!parsed) {
      Prompt(msg::kTerminalBadAnswer);
      Prompt(hint);
    }
    return parsed;
  });
  // At the end of input the answer is No, or Cancel when the question has a cancel button.
  if (answer) return *answer;
  return cancel_button ? YesNoAnswer::Cancel : YesNoAnswer::No;
}

std::optional<std::string> TerminalDialogs::AskChoice(const DialogFrame&, std::string_view prompt,
                                                      std::span<const std::string> items, std::string_view initial,
                                                      bool editable) {
  Prompt(prompt);
  for (std::size_t i = 0; i < items.size(); ++i) Prompt(Format(msg::kTerminalNumberedItem, i + 1, items[i]));
  // When there are items, the first item is the default and initial is ignored; initial is used
  // only with an empty list.
  const std::string start = items.empty() ? std::string(initial) : items.front();
  Prompt(editable ? msg::kTerminalChoiceEditHint : msg::kTerminalChoicePickHint);
  if (!start.empty()) Prompt(Format(msg::kTerminalEmptyLineKeeps, start));
  return AskUntilRead(false, [&](std::string_view line) -> std::optional<std::string> {
    // An exactly empty line picks start, which may itself be empty.
    if (line.empty()) return start;
    // The number is tried first, so in an editable box "2" picks the second item rather than the
    // text "2".
    if (const auto index = ParseItemNumber(line, items.size())) return items[*index];
    // An editable choice takes any other line as it was typed, without trimming.
    if (editable) return std::string(line);
    // Otherwise the trimmed line must equal an item exactly.
    const auto match = std::find(items.begin(), items.end(), TrimAnswer(line));
    if (match != items.end()) return *match;
    Prompt(msg::kTerminalBadAnswer);
    return std::nullopt;
  });
}

std::optional<std::string> TerminalDialogs::ChooseButton(const DialogFrame&, std::string_view prompt,
                                                         std::span<const std::string> captions) {
  Prompt(prompt);
  for (std::size_t i = 0; i < captions.size(); ++i) Prompt(Format(msg::kTerminalNumberedItem, i + 1, captions[i]));
  Prompt(msg::kTerminalButtonHint);
  return AskUntilRead(false, [&](std::string_view line) -> std::optional<std::string> {
    // Here an empty line is not a choice: it matches no caption unless one is empty, so the
    // question is asked again.
    if (const auto index = ParseItemNumber(line, captions.size())) return captions[*index];
    const auto match = std::find(captions.begin(), captions.end(), TrimAnswer(line));
    if (match != captions.end()) return *match;
    Prompt(msg::kTerminalBadAnswer);
    return std::nullopt;
  });
}

std::optional<std::string> TerminalDialogs::EditMemo(const DialogFrame&, std::string_view text) {
  Prompt(msg::kTerminalMemoHint);
  // The current text is printed only for reference; the answer read to the end of input replaces
  // it as a whole.
  if (!text.empty()) Prompt(text);
  return ReadTerminalText(streams_.in);
}

bool TerminalDialogs::EditItems(const DialogFrame&, ItemForm& form) {
  Prompt(msg::kTerminalItemsHint);
  Prompt(Format(msg::kTerminalItemsHeader, form.keyTitle, form.valueTitle));
  // Each row is shown as key=value, the same form the input is read back in; pick lists are
  // followed by their choices joined with "|".
  for (const ItemRow& row : form.rows) {
    Prompt(row.key + "=" + row.value);
    if (row.kind != ItemCellKind::PickList) continue;
    std::string choices;
    for (const std::string& choice : row.choices) choices += (choices.empty() ? "" : "|") + choice;
    Prompt(Format(msg::kTerminalPickChoices, choices));
  }
  const std::optional<std::string> input = ReadTerminalText(streams_.in);
  if (!input) return false;
  // Each key=value line sets the value of the first row with that key;
  // lines for keys the form does not have are ignored.
  std::string_view rest = *input;
  while (!rest.empty()) {
    // ReadTerminalText gives CR LF line ends, so lines are cut there; the last line has none, so
    // find returns npos for it.
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    // Only the first '=' separates, so "a=b=c" sets key a to "b=c"; neither key nor value is
    // trimmed.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const auto row = std::find_if(form.rows.begin(), form.rows.end(), [&](const ItemRow& r) { return r.key == key; });
    if (row != form.rows.end()) row->value = line.substr(equals + 1);
  }
  // The result is true even when no line matched a row.
  return true;
}

std::optional<std::uint32_t> TerminalDialogs::ChooseColor() {
  Prompt(msg::kTerminalColorPrompt);
  // An empty line cancels both the colour question and the font question.
  return AskUntilRead(true, [&](std::string_view line) {
    const std::optional<std::uint32_t> color = ParseColorAnswer(line);
    if (!color) Prompt(msg::kTerminalBadAnswer);
    return color;
  });
}

std::optional<FontChoice> TerminalDialogs::ChooseFont() {
  Prompt(msg::kTerminalFontPrompt);
  return AskUntilRead(true, [&](std::string_view line) {
    std::optional<FontChoice> font = ParseFontAnswer(line);
    if (!font) Prompt(msg::kTerminalBadAnswer);
    return font;
  });
}

std::optional<std::string> TerminalDialogs::ReadFilePath(const FileRequest& request) {
  for (;;) {
    std::optional<std::string> line = ReadLine();
    if (!line) return std::nullopt;
    std::string typed(TrimAnswer(*line));
    // An empty line takes initialName; when there is none, the request is cancelled.
    if (typed.empty()) typed = request.initialName;
    if (typed.empty()) return std::nullopt;
    fs::path path = ResolveTyped(typed, request.startFolder);
    // The default extension is added only when saving and only when the typed name has none: "out"
    // with "txt" becomes "out.txt".
    if (request.forWriting && !request.defaultExtension.empty() && !HasExtension(path))
      path += "." + ToNativePath(request.defaultExtension);
    std::error_code error;
    const bool exists = fs::exists(path, error);
    const std::string shown = FromNativePath(path.string());
    // A folder is refused whether reading or writing, with the same no-such-file message; exists
    // is false when the check itself fails.
    if (exists && fs::is_directory(path, error)) {
      Prompt(Format(msg::kTerminalNoSuchFile, shown));
      continue;
    }
    if (!request.forWriting && !exists) {
      Prompt(Format(msg::kTerminalNoSuchFile, shown));
      continue;
    }
    if (request.forWriting && exists) {
      // Overwriting must be confirmed; AskYesNo reads its own lines from the same input.
      const YesNoAnswer answer = AskYesNo(Format(msg::kTerminalOverwrite, shown), {}, false);
      if (answer != YesNoAnswer::Yes) {
        // Checking eof tells a No caused by the end of input apart from a typed one, so the
        // request ends instead of looping.
        if (streams_.in.eof()) return std::nullopt;
        continue;
      }
    }
    // The native path is returned, not the Shift-JIS form shown in messages.
    return path.string();
  }
}

std::optional<std::vector<std::string>> TerminalDialogs::ChooseFiles(const FileRequest& request) {
  const std::string_view prompt = request.forWriting ? msg::kTerminalSaveFilePrompt : msg::kTerminalOpenFilePrompt;
  Prompt(Format(prompt, DescribeFilters(request.filters)));
  if (!request.initialName.empty()) Prompt(Format(msg::kTerminalEmptyLineKeeps, request.initialName));
  std::optional<std::string> path = ReadFilePath(request);
  if (!path) return std::nullopt;
  // At the terminal exactly one file is chosen.
  return std::vector<std::string>{std::move(*path)};
}

std::optional<std::string> TerminalDialogs::ChooseFolder(const FolderRequest& request) {
  if (!request.prompt.empty()) Prompt(request.prompt);
  Prompt(msg::kTerminalFolderPrompt);
  // With a root set, relative paths are taken from the root; otherwise they are taken from
  // startFolder.
  const std::string& base = request.root.empty() ? request.startFolder : request.root;
  return AskUntilRead(true, [&](std::string_view line) -> std::optional<std::string> {
    // The line is trimmed before it is resolved; an empty line never reaches this point because
    // empty_cancels is true.
    const fs::path path = ResolveTyped(TrimAnswer(line), base);
    const std::string shown = FromNativePath(path.string());
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      Prompt(Format(msg::kTerminalNoSuchFolder, shown));
      return std::nullopt;
    }
    // The folder must exist before the root check runs, so a missing folder gets the plainer
    // message.
    if (!request.root.empty() && !IsInside(path, request.root)) {
      Prompt(Format(msg::kTerminalOutsideFolder, shown, FromNativePath(request.root)));
      return std::nullopt;
    }
    return WithTrailingSlash(path.string());
  });
}

// The destination stays the one in use; its paper, orientation and copies
// are one line, "A5|横|2".
std::optional<PrinterChoice> TerminalDialogs::ChoosePrinter(std::span<const std::string>, const PrinterChoice& current,
                                                            const PapersOf& papers_of) {
  const std::vector<Paper> papers = papers_of(current.destination);
  PrinterChoice choice = current;
  // A paper the destination does not offer is replaced by its first paper, or cleared when it
  // offers none, so the shown default is one it can print.
  if (std::none_of(papers.begin(), papers.end(), [&](const Paper& p) { return p.name == choice.settings.paper; }))
    choice.settings.paper = papers.empty() ? std::string() : papers.front().name;
  std::string labels;
  for (const Paper& paper : papers) labels += (labels.empty() ? "" : " ") + Utf8ToSjis(paper.label);
  Prompt(Format(msg::kTerminalPrinterPrompt, Utf8ToSjis(choice.destination)));
  Prompt(Format(msg::kTerminalPrinterPapers, labels));
  Prompt(msg::kTerminalPrinterHint);
  Prompt(Format(msg::kTerminalEmptyLineKeeps, DescribePrintSettings(choice.settings, papers)));
  for (;;) {
    const std::optional<std::string> line = ReadLine();
    // At the end of input the adjusted current choice is returned rather than nothing.
    if (!line) return choice;
    const std::string_view typed = TrimAnswer(*line);
    // The cancel words are checked before parsing, so they are never looked up as paper names.
    if (typed == "c" || typed == "C" || typed == msg::kAnswerCancel) return std::nullopt;
    // An empty line parses to the unchanged settings, so pressing Enter alone keeps them.
    if (const std::optional<PrintSettings> settings = ParsePrinterAnswer(typed, papers, choice.settings)) {
      choice.settings = *settings;
      return choice;
    }
    Prompt(msg::kTerminalBadAnswer);
  }
}

std::unique_ptr<ProgressDialog> TerminalDialogs::OpenProgress(bool shown, std::function<void()> stop_action) {
  // The progress line gets a stream only when standard error is a terminal.
  return std::make_unique<TerminalProgress>(shown, std::move(stop_action),
                                            streams_.errorIsTerminal ? &streams_.err : nullptr);
}

}  // namespace sora
