// The desktop's message box, the message box of 言う and the error dialog.
#include "platform/wx/wx_dialogs.hpp"

#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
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

// The dialog settings' fixed place: with left, top and right all 0 the
// dialog is centred; otherwise its corner is (left, top), and with a positive
// right and bottom so is its size.
void PlaceDialog(wxDialog& dialog, const DialogRect& rect) {
  if (rect.left == 0 && rect.top == 0 && rect.right == 0) {
    dialog.CentreOnParent();
    return;
  }
  if (rect.right > 0 && rect.bottom > 0)
    dialog.SetSize(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  else
    dialog.Move(rect.left, rect.top);
}

enum ErrorButton { kDebugId = wxID_HIGHEST + 1, kContinueId, kQuitId };

}  // namespace

void WxDialogs::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
  const std::string_view title = caption.empty() ? msg::kApplicationTitle : caption;
  wxMessageDialog box(DialogParent(frame_), ToWxLines(text), ToWx(title), wxOK | IconStyle(icon));
  box.ShowModal();
}

// FIXME: the script's text settings (frame.fontField, fontSize, fontColor)
// are not applied to the message yet.
void WxDialogs::ShowMessage(const DialogFrame& frame, std::string_view text) {
  wxDialog dialog(DialogParent(frame_), wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, ToWxLines(text)), 0, wxALL, 8);
  auto* ok = new wxButton(&dialog, wxID_OK, ToWx(msg::kOkButton), wxDefaultPosition, wxSize(75, 25));
  sizer->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  dialog.SetSizerAndFit(sizer);
  ok->SetDefault();
  ok->SetFocus();
  PlaceDialog(dialog, frame.rect);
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

}  // namespace sora
