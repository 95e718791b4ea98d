// The platform seam: what differs between the terminal and the desktop, chosen once at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/exec/messages.hpp"
#include "platform/desktop_windows.hpp"
#include "platform/event_loop.hpp"
#include "platform/main_window.hpp"
#include "platform/part_widget.hpp"
#include "platform/sound_output.hpp"
#include "platform/printer.hpp"

namespace sora {

enum class MessageIcon { None, Information, Warning, Error };

// How the user left the error dialog.
enum class ErrorChoice { Continue, Debug, Quit };

// The fixed place of the dialogs (left, top, right, bottom).  With left, top
// and right all 0 the dialogs are centred; otherwise their top-left corner is
// (left, top), and when right and bottom are both positive their size is
// right - left + 1 by bottom - top + 1.
struct DialogRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What every dialog with a window of its own takes from the dialog settings.
struct DialogFrame {
  std::string caption;
  DialogRect rect;
  int imeMode = 0;  // 1 on, 2 hiragana, 3 katakana, 4 half-width katakana, else off
  // The font the script's text settings (文字書体, 文字サイズ, 文字色)
  // describe, with the face already mapped to an installed one; the prompt
  // and the input controls use it.
  WidgetFont font;
};

enum class YesNoAnswer { Yes, No, Cancel };

// One row of the key/value form.  The value cell of each kind: Text a plain
// text, TextIme a text with the input method on, Number a number, PickList a
// drop-down of choices, File a path with a button that opens a file chooser
// with filter, Color a decimal colour value with a colour-chooser button.
enum class ItemCellKind { Text, TextIme, Number, PickList, File, Color };
struct ItemRow {
  std::string key;
  std::string value;
  ItemCellKind kind = ItemCellKind::Text;
  std::vector<std::string> choices;
  std::string filter;  // "description|pattern|..." for File cells
};
struct ItemForm {
  std::string keyTitle;
  std::string valueTitle;
  std::vector<ItemRow> rows;
};

struct FontChoice {
  std::string face;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int size = 0;
};

struct FileFilter {
  std::string description;
  std::string pattern;  // "*.txt", or several joined by ";"
};

// The file chooser.  Folders and returned paths are native (UTF-8, "/").
struct FileRequest {
  std::vector<FileFilter> filters;
  std::string startFolder;
  std::string initialName;       // Shift-JIS; empty for none
  std::string defaultExtension;  // without "."; added to a name typed without one
  bool forWriting = false;       // asks before an existing file is replaced
  bool multiple = false;
};

// The folder chooser.  Folders are native paths.
struct FolderRequest {
  std::string startFolder;
  std::string root;    // only folders inside it can be chosen; empty: anywhere
  std::string prompt;  // Shift-JIS
};

// The progress window of long transfers.  It lives for one operation, shown
// or not: the operation sets its message and bar either way and destroys it
// when it ends.  The stop button is enabled only when a stop action is given.
class ProgressDialog {
 public:
  ProgressDialog(bool shown, std::function<void()> stop_action)
      : shown_(shown), stop_action_(std::move(stop_action)) {}
  virtual ~ProgressDialog() = default;
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  void SetMessage(std::string_view text) {
    message_ = text;
    Changed();
  }
  void SetMaximum(std::int64_t maximum) {
    maximum_ = maximum;
    Changed();
  }
  void SetPosition(std::int64_t position) {
    position_ = position;
    Changed();
  }
  // The stop button: remembers the request and runs the caller's action.
  void Stop() {
    stop_requested_ = true;
    if (stop_action_) stop_action_();
  }

  bool Shown() const { return shown_; }
  bool CanStop() const { return static_cast<bool>(stop_action_); }
  bool StopRequested() const { return stop_requested_; }
  const std::string& Message() const { return message_; }
  std::int64_t Maximum() const { return maximum_; }
  std::int64_t Position() const { return position_; }

 protected:
  // Redraws a shown window after a change.
  virtual void Changed() {}

 private:
  bool shown_;
  std::function<void()> stop_action_;
  bool stop_requested_ = false;
  std::string message_ = "---";
  std::int64_t maximum_ = 100;
  std::int64_t position_ = 0;
};

// The debug dialog's variable filters: the level box (words of a lower
// level are left out; empty shows every level, text that is not a number
// counts as -1), local variables and parts.
struct DebugFilter {
  std::string level = "0";
  bool locals = true;
  bool parts = false;
};

struct DebugVariable {
  std::string name;
  std::string value;
  std::string type;
  std::string level;
};

// A value in a one-line grid cell: its line breaks shown as "\n".
inline std::string DebugCellText(std::string_view value) {
  std::string shown;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
    if (value[i] == '\r' || value[i] == '\n') shown += "\\n";
    else shown += value[i];
  }
  return shown;
}

enum class DebugChoice { Continue, Step, Break };

// What the debug dialog shows.  The variables are asked afresh whenever the
// dialog's filters change; tell_editor is empty when no editor is linked.
struct DebugView {
  int line = 0;  // counting from 0, as the program text's line marks do
  std::string program;
  std::vector<std::string> structures;
  std::string search;
  std::function<std::vector<DebugVariable>(const DebugFilter&)> variables;
  std::function<void()> tell_editor;
};

// Standard dialogs.  All texts are Shift-JIS.  Every question returns
// nothing (std::nullopt or false) when the user cancels.  A backend that
// cannot show a dialog keeps the default, which raises an error saying so.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
  // Shows the collected error text; debug_button offers the debug choice.
  virtual ErrorChoice ErrorDialog(std::string_view collected_text, bool debug_button) = 0;

  // The text output of 表示 (on the desktop it is drawn on the main
  // window; in the terminal it is a line of standard output).
  virtual void WriteOutput(std::string_view text) { MessageBox(text, std::string_view(), MessageIcon::None); }
  // The message box of 言う: the text is already cut and tab-expanded.
  virtual void ShowMessage(const DialogFrame& frame, std::string_view text) {
    MessageBox(text, frame.caption, MessageIcon::None);
  }
  // One line of text; password hides what is typed.
  virtual std::optional<std::string> AskText(const DialogFrame&, std::string_view /*prompt*/,
                                             std::string_view /*initial*/, bool /*password*/) {
    Unavailable();
  }
  // The system question box; without a cancel button a closed box is No.
  virtual YesNoAnswer AskYesNo(std::string_view /*question*/, std::string_view /*caption*/, bool /*cancel_button*/) {
    Unavailable();
  }
  // A list of items with a result field that starts as initial, or as the
  // first item when there is one.  Clicking an item copies it into the field;
  // confirming with no item selected selects the first one; text typed into
  // an editable field is the answer as typed.
  virtual std::optional<std::string> AskChoice(const DialogFrame&, std::string_view /*prompt*/,
                                               std::span<const std::string> /*items*/, std::string_view /*initial*/,
                                               bool /*editable*/) {
    Unavailable();
  }
  // One button per caption; the answer is the caption pressed.
  virtual std::optional<std::string> ChooseButton(const DialogFrame&, std::string_view /*prompt*/,
                                                  std::span<const std::string> /*captions*/) {
    Unavailable();
  }
  // The debug dialog as a window of its own; nullopt when it is closed
  // without a choice.  Backends without one return false from HasDebugger
  // and the dialog is shown as text with buttons instead.
  virtual bool HasDebugger() const { return false; }
  virtual std::optional<DebugChoice> ShowDebugger(const DebugView&) { Unavailable(); }
  // The notepad: the edited text, lines separated by CR LF.
  virtual std::optional<std::string> EditMemo(const DialogFrame&, std::string_view /*text*/) { Unavailable(); }
  // The key/value form: edits the values of form.rows in place; false on cancel.
  virtual bool EditItems(const DialogFrame&, ItemForm& /*form*/) { Unavailable(); }
  // The colour as red + green * 256 + blue * 65536.
  virtual std::optional<std::uint32_t> ChooseColor() { Unavailable(); }
  virtual std::optional<FontChoice> ChooseFont() { Unavailable(); }
  // Absolute native paths; several only when request.multiple.
  virtual std::optional<std::vector<std::string>> ChooseFiles(const FileRequest&) { Unavailable(); }
  // An absolute native folder path ending in "/".
  virtual std::optional<std::string> ChooseFolder(const FolderRequest&) { Unavailable(); }
  // The printer set-up: a destination among names (UTF-8) and its paper,
  // orientation and copies; current is the choice in use and papers_of
  // gives a destination's papers (raising as PrinterService does).
  // Without a set-up of its own a backend keeps current.
  virtual std::optional<PrinterChoice> ChoosePrinter(std::span<const std::string> /*names*/,
                                                     const PrinterChoice& current, const PapersOf& /*papers_of*/) {
    return current;
  }
  // Opens the progress window (caption 進行度表示, message "---"); a window
  // that is not shown still keeps its state.
  virtual std::unique_ptr<ProgressDialog> OpenProgress(bool shown, std::function<void()> stop_action) {
    return std::make_unique<ProgressDialog>(shown, std::move(stop_action));
  }

  // Where the next dialogs stand (ダイアログサイズ設定); kept for the run.
  DialogRect Rectangle;

 protected:
  [[noreturn]] static void Unavailable() { throw std::runtime_error(std::string(msg::kDialogUnavailable)); }
};

// Special folders a script can ask for by name.
enum class SpecialFolder {
  Desktop, Documents, StartMenu, Startup, SendTo, Favorites, Recent, Fonts, Music, Pictures, Windows, System, Temp,
};

// Facts about the machine and its desktop.
class DesktopInfo {
 public:
  virtual ~DesktopInfo() = default;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // A colour of the desktop theme as the decimal colour value scripts use
  // (red + green * 256 + blue * 65536), by the classic system-colour index.
  virtual std::uint32_t SystemColor(int index) = 0;
  // A native (UTF-8) folder path ending in "/", or empty when the system has
  // no such folder.
  virtual std::string FolderPath(SpecialFolder folder) = 0;
  virtual std::string OsName() = 0;
  // The family names of the installed fonts (Shift-JIS), sorted, each once;
  // both backends read them from fontconfig.
  virtual std::vector<std::string> InstalledFonts();
  // The mouse cursor over the program's windows.  The terminal has none and
  // only remembers the setting.
  virtual void ShowMouseCursor(bool shown) { mouse_cursor_shown_ = shown; }
  bool MouseCursorShown() const { return mouse_cursor_shown_; }

 private:
  bool mouse_cursor_shown_ = true;
};

// Text on the clipboard (Shift-JIS).  The default keeps it inside the
// process, which is all the terminal has; the desktop uses the system's.
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual void SetText(std::string_view text) { text_ = text; }
  // Empty when the clipboard holds no text.
  virtual std::string Text() { return text_; }

 private:
  std::string text_;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual DialogService& Dialogs() = 0;
  virtual DesktopInfo& Desktop() = 0;
  // The loop that delivers timers, descriptor events and (on the desktop)
  // window messages; it lives as long as the platform.
  virtual EventLoop& Events() = 0;
  // The program's main window; the terminal has none.
  virtual MainWindow* Window() { return nullptr; }
  virtual bool IsHeadless() const = 0;
  // The controls behind parts.  Unless a backend makes real controls, parts
  // live in memory (the terminal's controls).
  virtual PartToolkit& Parts();
  virtual ClipboardService& Clipboard() { return clipboard_; }
  // The mixer: silent until the runtime that links one installs it.
  SoundOutput& Sound() { return *sound_; }
  void InstallSound(std::unique_ptr<SoundOutput> sound) { sound_ = std::move(sound); }
  // The system's printers: CUPS on both backends, unless one is put in
  // (tests put in their own).
  PrinterService& Printer();
  void UsePrinter(std::shared_ptr<PrinterService> printer) { printer_ = std::move(printer); }
  // Other programs' windows, the keyboard and the mouse; nothing is found
  // until a window system's backend is attached (only the full runtime
  // links one, so the mini runtime never needs the window system's libraries).
  DesktopWindows& Windows() { return windows_ ? *windows_ : no_windows_; }
  void AttachWindows(std::unique_ptr<DesktopWindows> windows) { windows_ = std::move(windows); }

 protected:
  std::unique_ptr<PartToolkit> parts_;

 private:
  ClipboardService clipboard_;
  std::unique_ptr<SoundOutput> sound_ = std::make_unique<SoundOutput>();
  std::shared_ptr<PrinterService> printer_;
  DesktopWindows no_windows_;
  std::unique_ptr<DesktopWindows> windows_;
};

// The terminal backend: dialogs on standard input and output.
std::unique_ptr<Platform> CreateHeadlessPlatform();

}  // namespace sora
