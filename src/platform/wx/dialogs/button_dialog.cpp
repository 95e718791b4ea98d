// The button dialog of ボタンで選択: the prompt and one button per choice, in a row or a column.
#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

constexpr int kFirstButtonId = wxID_HIGHEST + 1;

int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

// Button sizes follow the dialog font: width 1.3 x the widest caption (at
// least 30), height 1.6 x and pitch 2 x the height of "Z".  The buttons stand
// in one row while the row fits in 0.8 x the main window's width, otherwise
// in one column.  Escape and the close box leave without an answer.
std::optional<std::string> ShowButtonDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                            std::span<const std::string> captions, int main_width) {
  wxDialog dialog(parent, wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  wxStaticText* label = AddPrompt(dialog, frame, prompt);
  const wxRect label_rect = label->GetRect();
  const int z_height = label->GetTextExtent("Z").y;
  int widest = 30;
  std::vector<wxString> texts;
  for (const std::string& caption : captions) {
    texts.push_back(ToWx(caption));
    widest = std::max(widest, label->GetTextExtent(texts.back()).x);
  }
  const int count = static_cast<int>(texts.size());
  const int w = Trunc(1.3 * widest);
  const int h = Trunc(0.8 * 2 * z_height);
  const int pitch = 2 * z_height;

  std::vector<wxButton*> buttons;
  for (int i = 0; i < count; ++i) {
    auto* button = new wxButton(&dialog, kFirstButtonId + i, texts[i], wxDefaultPosition, wxSize(w, h));
    button->SetFont(label->GetFont());
    button->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& event) { dialog.EndModal(event.GetId()); });
    buttons.push_back(button);
  }
  wxSize client;
  const bool in_row = 0.8 * main_width > 1.1 * count * w;
  if (in_row) {
    const int top = 2 * label_rect.y + label_rect.height;
    for (int i = 0; i < count; ++i) buttons[i]->Move(Trunc(1.1 * i * w + kDialogMargin), top);
    client.x = count == 1 ? w + 2 * kDialogMargin : Trunc(1.1 * count * w + 2 * kDialogMargin);
    client.x = std::max(client.x, label_rect.GetRight() + 1 + kDialogMargin);
    client.y = pitch + 2 * label_rect.y + label_rect.height;
  } else {
    client.x = std::max(w, label_rect.width) + 2 * kDialogMargin;
    const int left = w > label_rect.width ? kDialogMargin : (client.x - w) / 2;
    const int label_bottom = label_rect.GetBottom() + 1;
    for (int i = 0; i < count; ++i) buttons[i]->Move(left, label_bottom + kDialogMargin + i * pitch);
    client.y = count * pitch + label_bottom + kDialogMargin;
  }
  PlaceDialog(dialog, client, frame.rect);
  if (dialog.GetPosition().y < 0) dialog.Move(dialog.GetPosition().x, 0);
  dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      dialog.EndModal(wxID_CANCEL);
    else
      event.Skip();
  });
  if (!buttons.empty()) buttons.front()->SetFocus();
  const int answer = dialog.ShowModal() - kFirstButtonId;
  if (answer < 0 || answer >= count) return std::nullopt;
  return captions[static_cast<std::size_t>(answer)];
}

}  // namespace sora
