// The one-line input box of 尋ねる and パスワード入力, and the yes/no question box.
#include <algorithm>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

// The prompt, the edit under it and the button panel under that, each 8
// apart; at least 300 wide.  Closing the window counts as cancel.
std::optional<std::string> ShowTextDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                          std::string_view initial, bool password) {
  wxDialog dialog(parent, wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  // The layout is set by hand in coordinates: the prompt's rect decides where the edit and the
  // buttons go.
  wxStaticText* label = AddPrompt(dialog, frame, prompt);
  const wxRect label_rect = label->GetRect();
  // The width fits the prompt plus a margin on each side, but is never under 300. With a margin of
  // 8, a 250-wide prompt needs 266 and gets 300, while a 400-wide prompt gets 416.
  const int width = std::max(label_rect.width + 2 * kDialogMargin, 300);
  auto* edit = new wxTextCtrl(&dialog, wxID_ANY, ToWx(initial), wxDefaultPosition, wxDefaultSize,
                              password ? wxTE_PASSWORD : 0);
  edit->SetFont(ToWxFont(frame.font));
  const int edit_height = edit->GetBestSize().y;
  // GetBottom is the last pixel row of the prompt, so adding 1 gives the row under it, and
  // kDialogMargin sets the gap.
  edit->SetSize(kDialogMargin, label_rect.GetBottom() + 1 + kDialogMargin, width - 2 * kDialogMargin, edit_height);
  wxPanel* panel = AddOkCancelPanel(dialog, msg::kOkButton, msg::kCancelButton);
  const int panel_top = edit->GetRect().GetBottom() + 1 + kDialogMargin;
  // Centres the button panel: with a width of 300 and a panel 200 wide it sits at x 50.
  panel->Move((width - kOkCancelPanelWidth) / 2, panel_top);
  // The client height ends one margin below the panel.
  PlaceDialog(dialog, wxSize(width, panel_top + kOkCancelPanelHeight + kDialogMargin), frame.rect);
  edit->SetFocus();
  // The initial text is selected, so typing replaces it and Enter keeps it.
  edit->SelectAll();
  // Anything but OK, the close box included, returns nullopt.
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return FromWx(edit->GetValue());
}

// A question icon beside the question and the buttons はい, いいえ (and
// キャンセル) under it.  Without a cancel button, Escape and the close box
// answer No.
YesNoAnswer ShowYesNoDialog(wxWindow* parent, std::string_view question, std::string_view caption,
                            bool cancel_button) {
  wxDialog dialog(parent, wxID_ANY, ToWx(caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)), 0,
           wxALL, 12);
  auto* text = new wxStaticText(&dialog, wxID_ANY, wxEmptyString);
  text->SetLabelText(ToWxLines(question));
  top->Add(text, 1, wxALIGN_CENTER_VERTICAL | wxALL, 12);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* yes = new wxButton(&dialog, wxID_YES, ToWx(msg::kYesButton));
  buttons->Add(yes, 0, wxALL, 4);
  buttons->Add(new wxButton(&dialog, wxID_NO, ToWx(msg::kNoButton)), 0, wxALL, 4);
  if (cancel_button) buttons->Add(new wxButton(&dialog, wxID_CANCEL, ToWx(msg::kCancelButton)), 0, wxALL, 4);
  // Each button ends the modal loop with its own id, so that id becomes what ShowModal returns.
  for (wxWindow* child : dialog.GetChildren())
    if (auto* button = dynamic_cast<wxButton*>(child))
      button->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& event) { dialog.EndModal(event.GetId()); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 0, wxEXPAND);
  sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 8);
  dialog.SetSizerAndFit(sizer);
  // Escape and the close box report this id: cancel when the button exists, No otherwise.
  dialog.SetEscapeId(cancel_button ? wxID_CANCEL : wxID_NO);
  yes->SetDefault();
  yes->SetFocus();
  dialog.CentreOnParent();
  switch (dialog.ShowModal()) {
    case wxID_YES: return YesNoAnswer::Yes;
    // The cancel id gives Cancel only when a cancel button was asked for.
    case wxID_CANCEL: return cancel_button ? YesNoAnswer::Cancel : YesNoAnswer::No;
    // wxID_NO, and any other id, answers No.
    default: return YesNoAnswer::No;
  }
}

}  // namespace sora
