// What the desktop's own dialog windows share: fonts, the OK/cancel panel, caption and placement.
#include "platform/wx/dialogs/dialog_window.hpp"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "platform/wx/wx_text.hpp"

namespace sora {

// The toolkit applies a new font to its label only when the window is next
// styled, so its own best size still measures the old font; the text is
// measured with the new font directly.
void FitLabel(wxStaticText& label) {
  wxClientDC dc(&label);
  dc.SetFont(label.GetFont());
  label.SetSize(dc.GetMultiLineTextExtent(label.GetLabelText()) + wxSize(2, 2));
}

wxStaticText* AddPrompt(wxDialog& dialog, const DialogFrame& frame, std::string_view prompt) {
  // The text as it is: an "&" in it is a character, not a mnemonic.
  auto* label = new wxStaticText(&dialog, wxID_ANY, wxControl::EscapeMnemonics(ToWxLines(prompt)),
                                 wxPoint(kDialogMargin, kDialogMargin));
  label->SetFont(ToWxFont(frame.font));
  label->SetForegroundColour(ToWxColour(frame.font.color));
  FitLabel(*label);
  return label;
}

wxPanel* AddOkCancelPanel(wxDialog& dialog, std::string_view ok_label, std::string_view cancel_label) {
  auto* panel = new wxPanel(&dialog, wxID_ANY, wxDefaultPosition, wxSize(kOkCancelPanelWidth, kOkCancelPanelHeight),
                            wxBORDER_NONE);
  auto* ok = new wxButton(panel, wxID_OK, ToWx(ok_label), wxPoint(0, 0), wxSize(81, 25));
  new wxButton(panel, wxID_CANCEL, ToWx(cancel_label), wxPoint(81 + 7, 0), wxSize(81, 25));
  ok->SetDefault();
  dialog.SetAffirmativeId(wxID_OK);
  dialog.SetEscapeId(wxID_CANCEL);
  return panel;
}

void PlaceDialog(wxDialog& dialog, wxSize client_size, const DialogRect& rect) {
  dialog.SetClientSize(client_size);
  dialog.CentreOnScreen();
  ApplyDialogRect(dialog, rect);
}

void ApplyDialogRect(wxDialog& dialog, const DialogRect& rect) {
  if (rect.left == 0 && rect.top == 0 && rect.right == 0) return;
  if (rect.right > 0 && rect.bottom > 0)
    dialog.SetSize(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  else
    dialog.Move(rect.left, rect.top);
}

}  // namespace sora
