// The path bridge: script paths (Shift-JIS, "\" or "/") to file-system paths and back.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// A script's path as the file system names it: UTF-8, with "\" turned into
// "/" after conversion (a Shift-JIS trail byte may be 0x5C, so the
// replacement must not run on the Shift-JIS bytes).
std::string ToNativePath(std::string_view sjis_path);

// A file-system path (UTF-8) as a script sees it (Shift-JIS).
std::string FromNativePath(std::string_view native_path);

// Folder part of a Shift-JIS path, with its trailing separator; empty when
// the path has no folder.  Both "\" and "/" separate folders.
std::string FolderOf(std::string_view sjis_path);

// File-name part of a Shift-JIS path (everything after the last separator).
std::string FileNameOf(std::string_view sjis_path);

// Extension of a Shift-JIS path including its ".", or empty.
std::string ExtensionOf(std::string_view sjis_path);

// An absolute native path for a native path taken against the current folder.
std::string AbsoluteNativePath(std::string_view native_path);

// Where the file system finally takes a native path: made absolute against
// the current folder, "." and ".." resolved, and every symbolic link
// followed, a dangling one included (its target is where a write through it
// would create the file).  No trailing "/" except for the root.  At most 40
// links are followed, as the kernel allows; a longer chain stops there, and
// the kernel refuses to open such a path anyway.
std::string FinalNativePath(std::string_view native_path);

}  // namespace sora
