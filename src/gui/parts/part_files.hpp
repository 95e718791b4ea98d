// Files the part and picture commands read and write: editor settings filed in INI form, rich text saved by rich editors, saved pictures.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

class TfrmSora;

// What the part commands need from the file library, installed by the host:
// the file search order (Shift-JIS in and out) and replacing a file's
// contents all at once (native path).  Without them a name is used as given
// and a file is replaced through a renamed temporary copy.
using PartFileSearch = std::string (*)(TfrmSora& form, std::string_view name);
using PartFileReplace = bool (*)(const std::string& native_path, std::string_view bytes);
void SetPartFileServices(PartFileSearch search, PartFileReplace replace);

std::string SearchPartFile(TfrmSora& form, std::string_view name);
// Shift-JIS path; false when the file could not be written.
bool ReplacePartFile(std::string_view path, std::string_view bytes);
// The bytes of a file (Shift-JIS path), or nullopt when it cannot be read.
std::optional<std::string> ReadPartFile(std::string_view path);

// One value of an INI text: [section] then key=value lines; section and key
// names match in any ASCII letter case.  nullopt when it is not there.
std::optional<std::string> IniValue(std::string_view ini, std::string_view section, std::string_view key);
// The INI text with the value set: replaced in place, added at the end of
// its section, or added with a new section at the end.
std::string WithIniValue(std::string_view ini, std::string_view section, std::string_view key, std::string_view value);

}  // namespace sora
