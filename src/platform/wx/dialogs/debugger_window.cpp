// The debug dialog on the desktop: program text at the running line, open structures, a filtered variable list.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// ShowModal returns these ids when a button ends the dialog, and Show maps each one to a
// DebugChoice.
enum DebuggerId { kContinueId = wxID_HIGHEST + 1, kStepId, kBreakId };

// Owns one modal dialog built from a DebugView. Whenever a filter control changes, the variable
// rows are fetched again through view_.variables and the search prefix is reapplied to them.
class DebuggerWindow {
 public:
  // Build must run before Refill, which reads the filter controls and fills the grid. A preset
  // search text goes in through ChangeValue, which sends no text event, so Search is called here
  // directly.
  DebuggerWindow(wxWindow* parent, const DebugView& view)
      : view_(view),
        dialog_(parent, wxID_ANY, ToWx(msg::kDebugCaption), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
    Build();
    Refill();
    if (!view_.search.empty()) {
      search_->ChangeValue(ToWx(view_.search));
      Search();
    }
  }

  std::optional<DebugChoice> Show() {
    switch (dialog_.ShowModal()) {
      case kContinueId: return DebugChoice::Continue;
      case kStepId: return DebugChoice::Step;
      case kBreakId: return DebugChoice::Break;
      // Any other result, such as closing with the close box, gives no choice.
      default: return std::nullopt;
    }
  }

 private:
  void Build() {
    // One vertical sizer, top to bottom: the running-line caption, the program text, the structure
    // list beside the variable grid, the filter row, the search row and the buttons. The program
    // text and the middle row share any spare height.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog_, wxID_ANY, ToWx(std::string(msg::kDebugCurrentLine) + std::to_string(view_.line))),
               0, wxALL, 4);
    program_ = new wxTextCtrl(&dialog_, wxID_ANY, ToWxLines(view_.program), wxDefaultPosition, wxSize(-1, 180),
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    sizer->Add(program_, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* structures = new wxListBox(&dialog_, wxID_ANY, wxDefaultPosition, wxSize(130, -1));
    for (const std::string& line : view_.structures) structures->Append(ToWx(line));
    // The last entry of view_.structures is selected; with no entries, nothing is.
    if (!view_.structures.empty()) structures->SetSelection(static_cast<int>(view_.structures.size()) - 1);
    middle->Add(structures, 0, wxEXPAND | wxRIGHT, 4);
    grid_ = new wxListCtrl(&dialog_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    // Titles and widths pair by index; Refill writes value, type and level into columns 1 to 3 in
    // that order.
    const std::string_view columns[] = {msg::kDebugColumnName, msg::kDebugColumnValue, msg::kDebugColumnType,
                                        msg::kDebugColumnLevel};
    const int widths[] = {100, 150, 70, 70};
    for (int column = 0; column < 4; ++column) grid_->AppendColumn(ToWx(columns[column]), wxLIST_FORMAT_LEFT, widths[column]);
    middle->Add(grid_, 1, wxEXPAND);
    sizer->Add(middle, 1, wxEXPAND | wxALL, 4);

    auto* filters = new wxBoxSizer(wxHORIZONTAL);
    // The level box starts at "0" with locals ticked. Its text goes to the filter as text, so an
    // empty box is how system variables are asked for.
    level_ = new wxTextCtrl(&dialog_, wxID_ANY, "0", wxDefaultPosition, wxSize(40, -1));
    locals_ = new wxCheckBox(&dialog_, wxID_ANY, ToWx(msg::kDebugLocals));
    system_ = new wxCheckBox(&dialog_, wxID_ANY, ToWx(msg::kDebugSystem));
    parts_ = new wxCheckBox(&dialog_, wxID_ANY, ToWx(msg::kDebugParts));
    locals_->SetValue(true);
    filters->Add(new wxStaticText(&dialog_, wxID_ANY, ToWx(msg::kDebugColumnLevel)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    filters->Add(level_, 0, wxRIGHT, 8);
    filters->Add(locals_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    filters->Add(system_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    filters->Add(parts_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(filters, 0, wxLEFT | wxRIGHT, 4);

    auto* search_row = new wxBoxSizer(wxHORIZONTAL);
    search_ = new wxTextCtrl(&dialog_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    auto* search_button = new wxButton(&dialog_, wxID_ANY, ToWx(msg::kDebugSearch));
    search_row->Add(search_, 1, wxRIGHT, 4);
    search_row->Add(search_button, 0);
    sizer->Add(search_row, 0, wxEXPAND | wxALL, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(&dialog_, kContinueId, ToWx(msg::kDebugContinueButton)), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(&dialog_, kStepId, ToWx(msg::kDebugStepButton)), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(&dialog_, kBreakId, ToWx(msg::kDebugBreakButton)), 0, wxRIGHT, 4);
    auto* help = new wxButton(&dialog_, wxID_ANY, ToWx(msg::kDebugHelpButton), wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT);
    buttons->Add(help, 0, wxRIGHT, 4);
    // The editor button is added only when view_.tell_editor holds a callable.
    if (view_.tell_editor) {
      auto* editor = new wxButton(&dialog_, wxID_ANY, ToWx(msg::kDebugSyncEditorButton));
      editor->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { view_.tell_editor(); });
      buttons->Add(editor, 0);
    }
    sizer->Add(buttons, 0, wxALL, 4);
    dialog_.SetSizer(sizer);

    // Binding on the dialog with the id as a filter catches each of the three buttons, which ends
    // the modal loop with that id.
    for (int id : {kContinueId, kStepId, kBreakId})
      dialog_.Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { dialog_.EndModal(id); }, id);
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      wxMessageBox(ToWxLines(msg::kDebugHelpText), ToWx(msg::kDebugCaption), wxOK, &dialog_);
    });
    // Refill runs on every edit of the level box. ChangeValue in the system handler sends no such
    // event, so that handler calls Refill itself.
    level_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Refill(); });
    locals_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Refill(); });
    parts_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Refill(); });
    // System variables have level -1: ticking empties the level box, and
    // unticking puts the usual 0 back.
    system_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
      if (system_->GetValue()) level_->ChangeValue(wxEmptyString);
      else if (level_->GetValue().empty()) level_->ChangeValue("0");
      Refill();
    });
    // Search runs on every edit, on Enter and on the button; it only selects a row and never hides
    // any.
    search_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Search(); });
    search_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Search(); });
    search_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Search(); });
    // Activating a row opens its full value in a memo dialog captioned with the variable's name.
    grid_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { ShowRow(event.GetIndex()); });

    dialog_.SetSize(530, 563);
    dialog_.CentreOnParent();
    ShowRunningLine();
  }

  // The running line in view with the caret at its end.
  void ShowRunningLine() {
    const long line = std::min<long>(view_.line, std::max(0, program_->GetNumberOfLines() - 1));
    const long end = program_->XYToPosition(program_->GetLineLength(line), line);
    // XYToPosition gives -1 for a place outside the text; then the caret is left where it is.
    if (end < 0) return;
    program_->SetInsertionPoint(end);
    program_->ShowPosition(end);
  }

  // Rows are inserted in the order of rows_, so a grid index is also an index into rows_. Search
  // and ShowRow both rely on this. With no variables callback, the grid is empty.
  void Refill() {
    DebugFilter filter;
    filter.level = FromWx(level_->GetValue());
    filter.locals = locals_->GetValue();
    filter.parts = parts_->GetValue();
    rows_ = view_.variables ? view_.variables(filter) : std::vector<DebugVariable>();
    grid_->DeleteAllItems();
    for (std::size_t index = 0; index < rows_.size(); ++index) {
      const DebugVariable& row = rows_[index];
      const long item = grid_->InsertItem(static_cast<long>(index), ToWx(row.name));
      grid_->SetItem(item, 1, ToWx(DebugCellText(row.value)));
      grid_->SetItem(item, 2, ToWx(row.type));
      grid_->SetItem(item, 3, ToWx(row.level));
    }
    // Reapplies the typed prefix to the new rows.
    Search();
  }

  // Selects the first row whose name begins with the search box's text.
  void Search() {
    wxString wanted = search_->GetValue();
    // Both ends are trimmed; a blank box leaves the current selection untouched.
    wanted.Trim(true).Trim(false);
    if (wanted.empty()) return;
    const std::string prefix = FromWx(wanted);
    for (std::size_t index = 0; index < rows_.size(); ++index) {
      // Matches only when the name begins with the prefix: "ab" matches "abc" but not "a" or
      // "xab".
      if (rows_[index].name.compare(0, prefix.size(), prefix) != 0) continue;
      grid_->SetItemState(static_cast<long>(index), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
      grid_->EnsureVisible(static_cast<long>(index));
      return;
    }
  }

  void ShowRow(long index) {
    // Indices outside rows_, such as -1, do nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
    // A default frame with only the caption set; the memo dialog's answer is ignored.
    DialogFrame frame;
    frame.caption = rows_[static_cast<std::size_t>(index)].name;
    ShowMemoDialog(&dialog_, frame, rows_[static_cast<std::size_t>(index)].value);
  }

  // A reference, so the caller's DebugView must outlive the window; the editor button's callback
  // reads it too.
  const DebugView& view_;
  wxDialog dialog_;
  wxTextCtrl* program_ = nullptr;
  wxListCtrl* grid_ = nullptr;
  wxTextCtrl* level_ = nullptr;
  wxCheckBox* locals_ = nullptr;
  wxCheckBox* system_ = nullptr;
  wxCheckBox* parts_ = nullptr;
  wxTextCtrl* search_ = nullptr;
  // The rows of the last Refill, in grid order.
  std::vector<DebugVariable> rows_;
};

}  // namespace

std::optional<DebugChoice> ShowDebuggerWindow(wxWindow* parent, const DebugView& view) {
  // The dialog is a member of window, so it is destroyed when this function returns.
  DebuggerWindow window(parent, view);
  return window.Show();
}

}  // namespace sora
