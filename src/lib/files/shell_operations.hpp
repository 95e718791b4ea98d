// What the desktop shell does for the file commands: copy and move with wildcards, links, drive types.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// What a copy left out on purpose without failing.
struct CopyReport {
  bool skipped_policy_file = false;  // a file named SECURITY.INI was not written
};

// Copies a file or folder (Shift-JIS; a wildcard in the name part copies
// every match) to the destination.  A destination that is an existing
// folder, or any destination of a wildcard copy, receives the items under
// their own names; otherwise the destination is the new name.  Missing
// folders are created and existing files replaced.  False on any failure,
// including no match, copying a folder into itself and a file onto itself.
// Below the destination nothing is written through a symbolic link found
// there (the item fails), and no file named like the policy file is written
// (it is left out and reported).
bool ShellCopy(std::string_view source, std::string_view destination, CopyReport& report);

// The same placement for a move; folders moved onto existing folders are
// merged, never into a linked folder below the destination.  Moves across
// file systems copy and then remove.
bool ShellMove(std::string_view source, std::string_view destination);

// True when root + relative (native; relative separated by "/") passes
// through or ends in an existing symbolic link below root.
bool PassesThroughLink(const std::string& root, std::string_view relative);

// Copies one file (native paths), replacing the target and keeping the
// source's last-write time; missing folders of the target are created.
bool CopyFileKeepingTime(const std::string& from, const std::string& to);

// A symbolic link at link_path (Shift-JIS) leading to the absolute form of
// target; an existing link or file there is replaced, a folder never.
bool CreateLink(std::string_view target, std::string_view link_path);

// The kind of storage a path lies on, as the drive-type names of the
// language ("固定", "リモート", …); "存在しない" when the path is missing.
std::string_view DriveTypeName(std::string_view path);

}  // namespace sora
