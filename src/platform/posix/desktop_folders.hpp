// Special folders, OS name and theme colours of a Linux desktop.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.hpp"

namespace sora {

// XDG user folders and $HOME; the temporary folder is $TMPDIR or /tmp.
// The folders of the original platform's system (Windows, System) have no
// counterpart and are empty.
std::string PosixFolderPath(SpecialFolder folder);

// "<kernel name> <release>" from uname, e.g. "Linux 6.1.0".
std::string PosixOsName();

// A fixed light theme for the classic system-colour indexes.
std::uint32_t LightThemeColor(int index);

}  // namespace sora
