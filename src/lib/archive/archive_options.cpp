// Reading option texts, the LHA-style command line, and the common base folder of a file list.
#include "lib/archive/archive_options.hpp"

#include <algorithm>

#include "base/paths.hpp"

namespace sora {

namespace {

// Option texts may set every switch up to gw; the switches after it exist
// only for back-ends to set.
constexpr std::size_t kReadableSwitches =
    static_cast<std::size_t>(std::find(kArchiverSwitchNames.begin(), kArchiverSwitchNames.end(), "gw") -
                             kArchiverSwitchNames.begin()) + 1;

std::ptrdiff_t IndexOf(std::string_view name) {
  const auto found = std::find(kArchiverSwitchNames.begin(), kArchiverSwitchNames.end(), name);
  return found == kArchiverSwitchNames.end() ? -1 : found - kArchiverSwitchNames.begin();
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The folder part of a Shift-JIS path (stepping over double-byte
// characters, whose trail byte may be 0x5C).
std::string FolderPart(const std::string& path) { return FolderOf(path); }

// Drops the last folder name of a folder text that ends with a separator.
std::string ParentFolder(const std::string& folder) {
  const std::string trimmed = folder.substr(0, folder.size() - 1);
  return FolderOf(trimmed);
}

}  // namespace

void TArchiverOptions::Read(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    std::string_view piece = text.substr(i, end - i);
    i = end;
    if (piece.empty()) continue;
    if (piece.front() == '-') piece.remove_prefix(1);
    if (piece.empty() || piece.back() < '0' || piece.back() > '9') continue;
    const std::ptrdiff_t index = IndexOf(piece.substr(0, piece.size() - 1));
    if (index < 0 || static_cast<std::size_t>(index) >= kReadableSwitches) continue;
    values_[static_cast<std::size_t>(index)] = piece.back() - '0';
  }
}

int TArchiverOptions::Get(std::string_view name) const {
  const std::ptrdiff_t index = IndexOf(name);
  return index < 0 ? kNotGiven : values_[static_cast<std::size_t>(index)];
}

void TArchiverOptions::Set(std::string_view name, int value) {
  const std::ptrdiff_t index = IndexOf(name);
  if (index >= 0) values_[static_cast<std::size_t>(index)] = value;
}

std::string TArchiverOptions::CommandLine(std::string_view verb, std::string_view archive, std::string_view base,
                                          const std::vector<std::string>& files) const {
  std::string line(verb);
  line += " -+";
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i] == kNotGiven) continue;
    line += " -";
    line += kArchiverSwitchNames[i];
    line += std::to_string(values_[i]);
  }
  line += " \"";
  line += archive;
  line += "\" \"";
  line += base;
  if (!base.empty() && !IsSeparator(base.back())) line += '\\';
  line += '"';
  for (const std::string& file : files) line += " \"" + file + '"';
  return line;
}

std::string CommonBaseFolder(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  std::string base = FolderPart(files.front());
  auto covers_all = [&] {
    return std::all_of(files.begin(), files.end(),
                       [&](const std::string& file) { return FolderPart(file).starts_with(base); });
  };
  while (!base.empty() && !covers_all()) base = ParentFolder(base);
  // A root folder ("/" or "C:\") is no base: names keep their full path.
  if (base == "/" || base == "\\" || (base.size() == 3 && base[1] == ':')) base.clear();
  return base;
}

}  // namespace sora
