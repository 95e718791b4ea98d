// The printer set-up on the desktop: a list of the print service's destinations.
#include <wx/arrstr.h>
#include <wx/choicdlg.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

// The print service is CUPS on every desktop this runs on, and the
// toolkit's own print dialog does not say which destination was chosen, so
// the set-up is a plain list of the destinations, the current one selected.
// FIXME: paper size, orientation and copies are not offered here; jobs take
// the queue's defaults (set with lpadmin or lpoptions).
std::optional<std::string> ShowPrinterChooser(wxWindow* parent, std::span<const std::string> names,
                                              std::string_view current) {
  wxArrayString choices;
  int selected = 0;
  for (const std::string& name : names) {
    if (name == current) selected = static_cast<int>(choices.size());
    choices.Add(wxString::FromUTF8(name));
  }
  wxSingleChoiceDialog chooser(parent, ToWx(msg::kPrinterSetupPrompt), ToWx(msg::kPrinterSetupCaption), choices);
  chooser.SetSelection(selected);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  const int chosen = chooser.GetSelection();
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return std::nullopt;
  return names[static_cast<std::size_t>(chosen)];
}

}  // namespace sora
