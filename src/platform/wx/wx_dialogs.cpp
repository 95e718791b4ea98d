// The desktop's dialogs: the message boxes and the error dialog here, the others in dialogs/.
#include "platform/wx/wx_dialogs.hpp"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/arrstr.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/main_frame.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// Dialogs belong to the main window while it is on screen, so they stay in
// front of it; a hidden main window would hide them from the task list.
wxWindow* DialogParent(MainFrame& frame) { return frame.IsShown() ? &frame : nullptr; }

long IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return wxICON_INFORMATION;
    case MessageIcon::Warning: return wxICON_WARNING;
    case MessageIcon::Error: return wxICON_ERROR;
    case MessageIcon::None: break;
  }
  return 0;
}

// A message taller than max_height keeps only the lines that fit (a line is
// 1.2 x the height of "Z") followed by "...".
void FitLinesToHeight(wxStaticText& label, int max_height) {
  const int line_height = static_cast<int>(1.2 * label.GetTextExtent("Z").y);
  const wxArrayString lines = wxSplit(label.GetLabelText(), '\n', '\0');
  if (line_height <= 0 || static_cast<long>(lines.size()) * line_height <= max_height) return;
  wxString shown;
  for (int i = 0; i < max_height / line_height; ++i) shown += lines[static_cast<std::size_t>(i)] + '\n';
  label.SetLabelText(shown + "...");
  FitLabel(label);
}

enum ErrorButton { kDebugId = wxID_HIGHEST + 1, kContinueId, kQuitId };

}  // namespace

void WxDialogs::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
  const std::string_view title = caption.empty() ? msg::kApplicationTitle : caption;
  wxMessageDialog box(DialogParent(frame_), ToWxLines(text), ToWx(title), wxOK | IconStyle(icon));
  box.ShowModal();
}

// The message label at (8, 8) in the script's font; the OK button under it
// (but not below 0.7 x the screen height), centred; at least 100 wide.
// Enter and Escape both close the box.
void WxDialogs::ShowMessage(const DialogFrame& frame, std::string_view text) {
  wxDialog dialog(DialogParent(frame_), wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  wxStaticText* label = AddPrompt(dialog, frame, text);
  const int max_height = static_cast<int>(0.7 * wxGetDisplaySize().y);
  FitLinesToHeight(*label, max_height);
  const wxRect label_rect = label->GetRect();
  const int width = std::max(label_rect.width + 2 * kDialogMargin, 100);
  const int button_top = std::min(label_rect.GetBottom() + 1 + kDialogMargin, max_height);
  auto* ok = new wxButton(&dialog, wxID_OK, ToWx(msg::kOkButton), wxPoint((width - 75) / 2, button_top),
                          wxSize(75, 25));
  ok->SetDefault();
  ok->SetFocus();
  dialog.SetEscapeId(wxID_OK);
  PlaceDialog(dialog, wxSize(width, button_top + 25 + kDialogMargin), frame.rect);
  dialog.ShowModal();
}

// The error dialog: the collected text in a read-only memo and the three
// choices on the bottom row, laid out at fixed places as the program's own
// dialog is.
ErrorChoice WxDialogs::ErrorDialog(std::string_view collected_text, bool debug_button) {
  wxDialog dialog(DialogParent(frame_), wxID_ANY, ToWx(msg::kErrorDialogCaption), wxDefaultPosition,
                  wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  dialog.SetClientSize(514, 159);
  auto* memo = new wxTextCtrl(&dialog, wxID_ANY, ToWxLines(collected_text), wxPoint(0, 0), wxSize(513, 121),
                              wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
  memo->SetFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_TELETYPE));
  std::vector<wxButton*> buttons;
  if (debug_button)
    buttons.push_back(
        new wxButton(&dialog, kDebugId, ToWx(msg::kErrorDialogDebugButton), wxPoint(168, 128), wxSize(105, 25)));
  buttons.push_back(new wxButton(&dialog, kContinueId, ToWx(msg::kErrorDialogContinueButton), wxPoint(280, 128),
                                 wxSize(105, 25)));
  auto* quit = new wxButton(&dialog, kQuitId, ToWx(msg::kErrorDialogQuitButton), wxPoint(392, 128), wxSize(113, 25));
  buttons.push_back(quit);
  for (wxButton* button : buttons)
    button->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& event) { dialog.EndModal(event.GetId()); });
  quit->SetFocus();
  dialog.SetEscapeId(kQuitId);
  dialog.CentreOnParent();
  switch (dialog.ShowModal()) {
    case kContinueId: return ErrorChoice::Continue;
    case kDebugId: return ErrorChoice::Debug;
    default: return ErrorChoice::Quit;  // 終了 or the dialog closed any other way
  }
}

void WxDialogs::WriteOutput(std::string_view text) { frame_.AddOutputLine(ToWxLines(text)); }

std::optional<std::string> WxDialogs::AskText(const DialogFrame& frame, std::string_view prompt,
                                              std::string_view initial, bool password) {
  return ShowTextDialog(DialogParent(frame_), frame, prompt, initial, password);
}

YesNoAnswer WxDialogs::AskYesNo(std::string_view question, std::string_view caption, bool cancel_button) {
  return ShowYesNoDialog(DialogParent(frame_), question, caption, cancel_button);
}

std::optional<std::string> WxDialogs::AskChoice(const DialogFrame& frame, std::string_view prompt,
                                                std::span<const std::string> items, std::string_view initial,
                                                bool editable) {
  return ShowChoiceDialog(DialogParent(frame_), frame, prompt, items, initial, editable);
}

std::optional<std::string> WxDialogs::ChooseButton(const DialogFrame& frame, std::string_view prompt,
                                                   std::span<const std::string> captions) {
  return ShowButtonDialog(DialogParent(frame_), frame, prompt, captions, frame_.GetSize().x);
}

std::optional<std::string> WxDialogs::EditMemo(const DialogFrame& frame, std::string_view text) {
  return ShowMemoDialog(DialogParent(frame_), frame, text);
}

std::optional<DebugChoice> WxDialogs::ShowDebugger(const DebugView& view) {
  return ShowDebuggerWindow(DialogParent(frame_), view);
}

bool WxDialogs::EditItems(const DialogFrame& frame, ItemForm& form) {
  return ShowItemFormDialog(DialogParent(frame_), frame, form);
}

std::optional<std::uint32_t> WxDialogs::ChooseColor() { return ShowColorChooser(DialogParent(frame_)); }

std::optional<FontChoice> WxDialogs::ChooseFont() { return ShowFontChooser(DialogParent(frame_)); }

std::optional<std::vector<std::string>> WxDialogs::ChooseFiles(const FileRequest& request) {
  return ShowFileChooser(DialogParent(frame_), request);
}

std::optional<std::string> WxDialogs::ChooseFolder(const FolderRequest& request) {
  return ShowFolderChooser(DialogParent(frame_), request);
}

std::optional<PrinterChoice> WxDialogs::ChoosePrinter(std::span<const std::string> names,
                                                      const PrinterChoice& current, const PapersOf& papers_of) {
  return ShowPrinterChooser(DialogParent(frame_), names, current, papers_of);
}

std::unique_ptr<ProgressDialog> WxDialogs::OpenProgress(bool shown, std::function<void()> stop_action) {
  return OpenProgressWindow(DialogParent(frame_), shown, std::move(stop_action));
}

}  // namespace sora
