// The key/value form of 項目記入 on a property grid: one row per key, a value cell of the row's kind.
#include <algorithm>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/valtext.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// A text cell with a button that opens the colour chooser and writes the
// chosen colour's decimal value (red + green * 256 + blue * 65536).
class ColorValueProperty final : public wxLongStringProperty {
 public:
  ColorValueProperty(const wxString& label, const wxString& name, const wxString& value)
      : wxLongStringProperty(label, name, value) {}

 protected:
  bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override {
    const std::optional<std::uint32_t> color = ShowColorChooser(grid);
    if (!color) return false;
    value = wxString::Format("%u", static_cast<unsigned>(*color));
    return true;
  }
};

wxPGProperty* MakeCell(const ItemRow& row, const wxString& name) {
  const wxString label = ToWx(row.key);
  const wxString value = ToWx(row.value);
  switch (row.kind) {
    case ItemCellKind::PickList: {
      wxArrayString choices;
      for (const std::string& choice : row.choices) choices.Add(ToWx(choice));
      return new wxEditEnumProperty(label, name, choices, wxArrayInt(), value);
    }
    case ItemCellKind::File: {
      auto* cell = new wxFileProperty(label, name, value);
      cell->SetAttribute(wxPG_FILE_WILDCARD, ToWx(row.filter.empty() ? msg::kDefaultItemFileFilter : row.filter));
      cell->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
      return cell;
    }
    case ItemCellKind::Color:
      return new ColorValueProperty(label, name, value);
    case ItemCellKind::Number: {
      auto* cell = new wxStringProperty(label, name, value);
      cell->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
      return cell;
    }
    case ItemCellKind::Text:
    case ItemCellKind::TextIme:
      break;
  }
  return new wxStringProperty(label, name, value);
}

}  // namespace

// 決定(&O) writes the edited values back into form.rows; 取消(&C), Escape and
// the close box cancel.
bool ShowItemFormDialog(wxWindow* parent, const DialogFrame& frame, ItemForm& form) {
  wxDialog dialog(parent, wxID_ANY, ToWx(frame.caption), wxDefaultPosition, wxDefaultSize,
                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  auto* manager = new wxPropertyGridManager(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxPGMAN_DEFAULT_STYLE);
  manager->AddPage();
  manager->ShowHeader();
  manager->SetColumnTitle(0, ToWx(form.keyTitle.empty() ? msg::kItemKeyTitle : form.keyTitle));
  manager->SetColumnTitle(1, ToWx(form.valueTitle.empty() ? msg::kItemValueTitle : form.valueTitle));
  wxPropertyGrid* grid = manager->GetGrid();
  grid->SetFont(ToWxFont(frame.font));
  int key_width = grid->GetTextExtent(ToWx(msg::kItemKeyTitle)).x;
  for (std::size_t i = 0; i < form.rows.size(); ++i) {
    manager->Append(MakeCell(form.rows[i], wxString::Format("row%zu", i)));
    key_width = std::max(key_width, grid->GetTextExtent(ToWx(form.rows[i].key)).x);
  }
  // The key column: the widest key with room for the cell's own padding.
  manager->SetSplitterPosition(key_width + 2 * kDialogMargin + grid->GetMarginWidth());

  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(&dialog, wxID_OK, ToWx(msg::kItemFormOkButton), wxDefaultPosition, wxSize(81, 25));
  // An edit still open in a cell is taken before the dialog ends.
  ok->Bind(wxEVT_BUTTON, [grid](wxCommandEvent& event) {
    grid->CommitChangesFromEditor();
    event.Skip();
  });
  bar->Add(ok, 0, wxALL, 4);
  bar->Add(new wxButton(&dialog, wxID_CANCEL, ToWx(msg::kItemFormCancelButton), wxDefaultPosition, wxSize(81, 25)),
           0, wxALL, 4);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(manager, 1, wxEXPAND);
  sizer->Add(bar, 0, wxALIGN_RIGHT);
  dialog.SetSizer(sizer);
  const int rows_height = static_cast<int>(form.rows.size() + 2) * grid->GetRowHeight();
  dialog.SetClientSize(std::max(360, key_width * 3), std::clamp(rows_height + 40, 160, 520));
  dialog.CentreOnScreen();
  ApplyDialogRect(dialog, frame.rect);
  grid->SetFocus();
  if (dialog.ShowModal() != wxID_OK) return false;
  for (std::size_t i = 0; i < form.rows.size(); ++i)
    if (wxPGProperty* cell = manager->GetProperty(wxString::Format("row%zu", i)))
      form.rows[i].value = FromWx(cell->GetValueAsString());
  return true;
}

}  // namespace sora
