// The notepad of メモ記入: a memo filling the window and a bottom bar to load, save, confirm or cancel.
#include <fstream>
#include <iterator>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

enum MemoButton { kLoadId = wxID_HIGHEST + 1, kSaveId };

// The memo's text with the script's line ends (CR LF).
std::string MemoText(const wxTextCtrl& memo) {
  const std::string text = FromWx(memo.GetValue());
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

void LoadInto(wxDialog& dialog, wxTextCtrl& memo) {
  wxFileDialog chooser(&dialog, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, ToWx(msg::kMemoFileFilter),
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (chooser.ShowModal() != wxID_OK) return;
  std::ifstream in(chooser.GetPath().utf8_string(), std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  memo.SetValue(ToWxLines(bytes));
}

void SaveFrom(wxDialog& dialog, const wxTextCtrl& memo) {
  wxFileDialog chooser(&dialog, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, ToWx(msg::kMemoFileFilter),
                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (chooser.ShowModal() != wxID_OK) return;
  std::ofstream out(chooser.GetPath().utf8_string(), std::ios::binary | std::ios::trunc);
  out << MemoText(memo);
}

}  // namespace

// OK and the close box (and Escape) keep the text; only the cancel button
// cancels.  The memo's own context menu offers undo, cut, copy, paste and
// select all.
std::optional<std::string> ShowMemoDialog(wxWindow* parent, const DialogFrame& frame, std::string_view text) {
  wxDialog dialog(parent, wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  auto* memo = new wxTextCtrl(&dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxVSCROLL);
  // FIXME: GTK's multi-line control still draws in the theme's font size
  // after this; the labels and one-line fields do take the script's font.
  memo->SetFont(ToWxFont(frame.font));
  memo->SetForegroundColour(ToWxColour(frame.font.color));
  memo->SetValue(ToWxLines(text));
  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  auto* load = new wxButton(&dialog, kLoadId, ToWx(msg::kMemoLoadButton));
  auto* save = new wxButton(&dialog, kSaveId, ToWx(msg::kMemoSaveButton));
  bar->Add(load, 0, wxALL, 4);
  bar->Add(save, 0, wxALL, 4);
  bar->AddStretchSpacer();
  bar->Add(new wxButton(&dialog, wxID_OK, ToWx(msg::kOkButton), wxDefaultPosition, wxSize(81, 25)), 0, wxALL, 4);
  auto* cancel = new wxButton(&dialog, wxID_CANCEL, ToWx(msg::kCancelButton), wxDefaultPosition, wxSize(81, 25));
  bar->Add(cancel, 0, wxALL, 4);
  // Escape answers as OK here, which takes the cancel button's own meaning
  // away from the dialog; the button ends it itself.
  cancel->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { dialog.EndModal(wxID_CANCEL); });
  load->Bind(wxEVT_BUTTON, [&dialog, memo](wxCommandEvent&) { LoadInto(dialog, *memo); });
  save->Bind(wxEVT_BUTTON, [&dialog, memo](wxCommandEvent&) { SaveFrom(dialog, *memo); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(memo, 1, wxEXPAND);
  sizer->Add(bar, 0, wxEXPAND);
  dialog.SetSizer(sizer);
  dialog.SetEscapeId(wxID_OK);
  dialog.SetSize(420, 342);
  dialog.CentreOnScreen();
  ApplyDialogRect(dialog, frame.rect);
  memo->SetFocus();
  memo->SetInsertionPointEnd();
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  return MemoText(*memo);
}

}  // namespace sora
