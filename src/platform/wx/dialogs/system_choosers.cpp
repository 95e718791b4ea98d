// The system choosers: colour, font, files and folders through the toolkit's own dialogs.
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>

#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

std::optional<std::uint32_t> ShowColorChooser(wxWindow* parent) {
  wxColourData data;
  data.SetChooseFull(true);
  wxColourDialog chooser(parent, &data);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  const wxColour colour = chooser.GetColourData().GetColour();
  return static_cast<std::uint32_t>(colour.Red()) + static_cast<std::uint32_t>(colour.Green()) * 256u +
         static_cast<std::uint32_t>(colour.Blue()) * 65536u;
}

std::optional<FontChoice> ShowFontChooser(wxWindow* parent) {
  wxFontDialog chooser(parent);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  const wxFont font = chooser.GetFontData().GetChosenFont();
  if (!font.IsOk()) return std::nullopt;
  FontChoice choice;
  choice.face = FromWx(font.GetFaceName());
  choice.bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
  choice.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
  choice.underline = font.GetUnderlined();
  choice.size = font.GetPointSize();
  return choice;
}

wxString FilterWildcard(const std::vector<FileFilter>& filters) {
  wxString wildcard;
  for (const FileFilter& filter : filters) {
    if (!wildcard.empty()) wildcard += '|';
    wildcard += ToWx(filter.description) + '|' + ToWx(filter.pattern);
  }
  return wildcard;
}

// The save chooser adds the default extension to a name typed without one,
// since the toolkit's chooser leaves the name as typed.
std::optional<std::vector<std::string>> ShowFileChooser(wxWindow* parent, const FileRequest& request) {
  long style = request.forWriting ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  if (request.multiple && !request.forWriting) style |= wxFD_MULTIPLE;
  wxFileDialog chooser(parent, wxFileSelectorPromptStr, wxString::FromUTF8(request.startFolder),
                       ToWx(request.initialName), FilterWildcard(request.filters), style);
  if (chooser.ShowModal() != wxID_OK) return std::nullopt;
  wxArrayString paths;
  if (style & wxFD_MULTIPLE)
    chooser.GetPaths(paths);
  else
    paths.Add(chooser.GetPath());
  std::vector<std::string> chosen;
  for (wxString path : paths) {
    if (request.forWriting && !request.defaultExtension.empty() && !wxFileName(path).HasExt())
      path += '.' + ToWx(request.defaultExtension);
    chosen.push_back(path.utf8_string());
  }
  return chosen;
}

// FIXME: the toolkit's folder chooser cannot be confined to a root folder;
// it starts there (or at the start folder) and the choice is refused when it
// lies outside the root.  A root that does not exist (a desktop folder the
// system lacks) confines nothing.
std::optional<std::string> ShowFolderChooser(wxWindow* parent, const FolderRequest& request) {
  std::string root = request.root;
  if (!root.empty() && !wxDirExists(wxString::FromUTF8(root))) root.clear();
  if (!root.empty() && !root.ends_with('/')) root += '/';
  const wxString start = wxString::FromUTF8(root.empty() ? request.startFolder : root);
  wxDirDialog chooser(parent, request.prompt.empty() ? wxString(wxDirSelectorPromptStr) : ToWx(request.prompt),
                      start, wxDD_DEFAULT_STYLE);
  while (chooser.ShowModal() == wxID_OK) {
    std::string folder = chooser.GetPath().utf8_string();
    if (!folder.ends_with('/')) folder += '/';
    if (root.empty() || folder.starts_with(root)) return folder;
    chooser.SetPath(start);
  }
  return std::nullopt;
}

}  // namespace sora
