// The choice dialog of どれか尋ねる and リストから選択: a list of items above a result field.
#include <algorithm>

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

constexpr int kListHeight = 169;

// A typed key selects the first item that begins with it, or no item.
void SelectByKey(wxListBox& list, wxTextCtrl& field, wxKeyEvent& event) {
  const wxChar key = event.GetUnicodeKey();
  if (key == WXK_NONE || key < 0x20 || event.HasAnyModifiers()) {
    event.Skip();
    return;
  }
  list.SetSelection(wxNOT_FOUND);
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    const wxString item = list.GetString(i);
    if (!item.empty() && item[0] == key) {
      list.SetSelection(static_cast<int>(i));
      field.ChangeValue(item);
      break;
    }
  }
}

}  // namespace

// The list under the prompt, the result field under the list and the button
// panel under the field, each 8 apart; at least 280 wide.
std::optional<std::string> ShowChoiceDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                            std::span<const std::string> items, std::string_view initial,
                                            bool editable) {
  wxDialog dialog(parent, wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  wxStaticText* label = AddPrompt(dialog, frame, prompt);
  const int width = std::max(label->GetSize().x + 2 * kDialogMargin, 280);
  const int inner_width = width - 2 * kDialogMargin;
  wxArrayString choices;
  for (const std::string& item : items) choices.Add(ToWx(item));
  auto* list = new wxListBox(&dialog, wxID_ANY, wxPoint(kDialogMargin, label->GetSize().y + 2 * kDialogMargin),
                             wxSize(inner_width, kListHeight), choices, wxLB_SINGLE);
  list->SetFont(ToWxFont(frame.font));
  auto* field = new wxTextCtrl(&dialog, wxID_ANY, ToWx(initial), wxDefaultPosition, wxDefaultSize,
                               editable ? 0 : wxTE_READONLY);
  field->SetFont(ToWxFont(frame.font));
  field->SetSize(kDialogMargin, list->GetRect().GetBottom() + 1 + kDialogMargin, inner_width,
                 field->GetBestSize().y);
  wxPanel* panel = AddOkCancelPanel(dialog, msg::kOkButton, msg::kCancelButton);
  const int panel_top = field->GetRect().GetBottom() + 1 + kDialogMargin;
  panel->Move((width - kOkCancelPanelWidth) / 2, panel_top);

  if (!choices.empty()) {
    list->SetSelection(0);
    field->ChangeValue(choices[0]);
  }
  list->Bind(wxEVT_LISTBOX, [list, field](wxCommandEvent&) {
    if (list->GetSelection() != wxNOT_FOUND) field->ChangeValue(list->GetStringSelection());
  });
  // A double click (and Enter, which the list reports the same way) confirms.
  list->Bind(wxEVT_LISTBOX_DCLICK, [&dialog, list, field](wxCommandEvent&) {
    if (list->GetSelection() != wxNOT_FOUND) field->ChangeValue(list->GetStringSelection());
    dialog.EndModal(wxID_OK);
  });
  list->Bind(wxEVT_CHAR, [list, field](wxKeyEvent& event) { SelectByKey(*list, *field, event); });

  PlaceDialog(dialog, wxSize(width, panel_top + kOkCancelPanelHeight + kDialogMargin), frame.rect);
  list->SetFocus();
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  if (list->GetSelection() == wxNOT_FOUND && !choices.empty()) {
    list->SetSelection(0);
    field->ChangeValue(choices[0]);
  }
  return FromWx(field->GetValue());
}

}  // namespace sora
