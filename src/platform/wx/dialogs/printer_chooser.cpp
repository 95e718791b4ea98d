// The printer set-up on the desktop: the destination, its paper, the orientation and the number of copies.
#include <algorithm>
#include <exception>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialog_window.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

namespace {

// The toolkit's own print dialog does not say which destination was
// chosen, and its page set-up knows nothing of the print service's
// papers, so the set-up is a small form of its own over CUPS.
class PrinterSetupDialog {
 public:
  // Builds the whole form before Run shows it. The names are copied, but papers_of is held by
  // reference, so it must outlive the dialog, as it does inside ShowPrinterChooser. paper_ starts
  // as the current paper's name so that FillPapers can select it again.
  PrinterSetupDialog(wxWindow* parent, std::span<const std::string> names, const PrinterChoice& current,
                     const PapersOf& papers_of)
      : dialog_(parent, wxID_ANY, ToWx(msg::kPrinterSetupCaption), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
        names_(names.begin(), names.end()),
        papers_of_(papers_of),
        paper_(current.settings.paper) {
    auto* grid = new wxFlexGridSizer(2, kDialogMargin, kDialogMargin);
    grid->AddGrowableCol(1);
    destinations_ = new wxChoice(&dialog_, wxID_ANY);
    for (const std::string& name : names_) destinations_->Append(wxString::FromUTF8(name));
    // A destination missing from names selects the first name, row 0.
    const auto at = std::find(names_.begin(), names_.end(), current.destination);
    destinations_->SetSelection(at == names_.end() ? 0 : static_cast<int>(at - names_.begin()));
    AddRow(*grid, msg::kPrinterLabel, destinations_);

    papers_ = new wxChoice(&dialog_, wxID_ANY);
    papers_->SetMinSize(wxSize(220, -1));
    AddRow(*grid, msg::kPaperLabel, papers_);

    auto* turns = new wxBoxSizer(wxHORIZONTAL);
    portrait_ = new wxRadioButton(&dialog_, wxID_ANY, ToWx(msg::kPortrait), wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    landscape_ = new wxRadioButton(&dialog_, wxID_ANY, ToWx(msg::kLandscape));
    (current.settings.orientation == Orientation::Landscape ? landscape_ : portrait_)->SetValue(true);
    turns->Add(portrait_, 0, wxRIGHT, 2 * kDialogMargin);
    turns->Add(landscape_);
    grid->Add(new wxStaticText(&dialog_, wxID_ANY, ToWx(msg::kOrientationLabel)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(turns, 0, wxALIGN_CENTER_VERTICAL);

    // The spin range is 1 to kMaxCopies, and the start value is clamped into it: a stored count of
    // 0 shows as 1, and one above kMaxCopies shows as kMaxCopies.
    copies_ = new wxSpinCtrl(&dialog_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                             kMaxCopies, std::clamp(current.settings.copies, 1, kMaxCopies));
    AddRow(*grid, msg::kCopiesLabel, copies_);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog_, wxID_ANY, ToWx(msg::kPrinterSetupPrompt)), 0, wxALL, kDialogMargin);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, kDialogMargin);
    wxPanel* buttons = AddOkCancelPanel(dialog_, msg::kOkButton, msg::kCancelButton);
    buttons->SetMinSize(wxSize(kOkCancelPanelWidth, kOkCancelPanelHeight));
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kDialogMargin);
    dialog_.SetSizerAndFit(sizer);

    // A new destination refills the paper list, and picking a paper records its name in paper_.
    destinations_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillPapers(); });
    papers_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { KeepPaper(); });
    // The first fill lists the starting destination's papers and settles paper_ before the dialog
    // is shown.
    FillPapers();
    dialog_.CentreOnParent();
  }

  std::optional<PrinterChoice> Run() {
    destinations_->SetFocus();
    if (dialog_.ShowModal() != wxID_OK) return std::nullopt;
    // With no valid selection (for example an empty name list, giving -1), OK answers the same as
    // cancel.
    const int chosen = destinations_->GetSelection();
    if (chosen < 0 || chosen >= static_cast<int>(names_.size())) return std::nullopt;
    PrinterChoice choice;
    choice.destination = names_[static_cast<std::size_t>(chosen)];
    // paper_ is used instead of the paper list's selection, so a destination that lists no papers
    // keeps the paper name carried over from before.
    choice.settings.paper = paper_;
    choice.settings.orientation = landscape_->GetValue() ? Orientation::Landscape : Orientation::Portrait;
    choice.settings.copies = copies_->GetValue();
    return choice;
  }

 private:
  void AddRow(wxFlexGridSizer& grid, std::string_view label, wxWindow* control) {
    grid.Add(new wxStaticText(&dialog_, wxID_ANY, ToWx(label)), 0, wxALIGN_CENTER_VERTICAL);
    grid.Add(control, 1, wxEXPAND);
  }

  // The papers of the selected destination, the one chosen before still
  // selected where this destination has it too, else its default.
  void FillPapers() {
    // listed_ is cleared along with the rows, because KeepPaper reads row i from listed_[i].
    papers_->Clear();
    listed_.clear();
    const int chosen = destinations_->GetSelection();
    if (chosen >= 0 && chosen < static_cast<int>(names_.size())) {
      try {
        // If papers_of throws, listed_ stays empty, which disables the list and leaves paper_
        // unchanged.
        listed_ = papers_of_(names_[static_cast<std::size_t>(chosen)]);
      } catch (const std::exception&) {
        // A destination that went away offers no papers; printing to it
        // reports the error.
      }
    }
    // Row 0, the first listed paper, is used when paper_ is not among the new destination's
    // papers; if two papers share the name, the later one wins.
    int selected = 0;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
      papers_->Append(wxString::FromUTF8(listed_[i].label));
      if (listed_[i].name == paper_) selected = static_cast<int>(i);
    }
    papers_->Enable(!listed_.empty());
    if (!listed_.empty()) papers_->SetSelection(selected);
    // Records the selected paper's name, so it can be carried to the next destination picked.
    KeepPaper();
  }

  // A list with no selection (-1) or no rows leaves paper_ as it was.
  void KeepPaper() {
    const int chosen = papers_->GetSelection();
    if (chosen >= 0 && chosen < static_cast<int>(listed_.size())) paper_ = listed_[static_cast<std::size_t>(chosen)].name;
  }

  wxDialog dialog_;
  std::vector<std::string> names_;
  const PapersOf& papers_of_;
  // Parallel to the rows of papers_: row i shows listed_[i].label, and listed_[i].name is what is
  // stored.
  std::vector<Paper> listed_;
  // The name of the chosen paper; it outlives refills of the list, which is how the choice
  // survives a change of destination.
  std::string paper_;
  wxChoice* destinations_ = nullptr;
  wxChoice* papers_ = nullptr;
  wxRadioButton* portrait_ = nullptr;
  wxRadioButton* landscape_ = nullptr;
  wxSpinCtrl* copies_ = nullptr;
};

}  // namespace

// Returns nullopt on cancel, on closing the window or when no destination is selected; otherwise
// the chosen name, paper, orientation and copies.
std::optional<PrinterChoice> ShowPrinterChooser(wxWindow* parent, std::span<const std::string> names,
                                                const PrinterChoice& current, const PapersOf& papers_of) {
  PrinterSetupDialog dialog(parent, names, current, papers_of);
  return dialog.Run();
}

}  // namespace sora
