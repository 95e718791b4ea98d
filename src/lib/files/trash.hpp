// Moving files and folders to the desktop's trash (the freedesktop.org trash in the user's data folder).
#pragma once

#include <string>

namespace sora {

// The trash folder: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
std::string TrashFolder();

// Moves a file or folder (native path) into the trash with a ".trashinfo"
// record of where it came from and when, so the desktop can restore it.
// False when it could not be moved; the original is then left in place.
bool MoveToTrash(const std::string& native_path);

}  // namespace sora
