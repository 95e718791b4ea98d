// Folder listings by wildcard pattern, the recursive walks over them, and deletion by pattern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// "*" (any run of characters) and "?" (one character) over Shift-JIS names,
// whole characters at a time, letter case significant as on the file
// system.  As on the original platform a pattern ending in ".*" also matches
// names without any ".", so "*.*" matches every name.
bool MatchesFileMask(std::string_view mask, std::string_view name);

// One folder listed by a pattern (Shift-JIS; "\" or "/" separate folders;
// a trailing separator lists everything).  Folders whose names begin with
// "." are left out; every other match that is not a folder is a file.
// Names are bare and sorted by name, upper-case folded first, so listings
// come out in the same order on every machine.
struct TGlob {
  std::string Base;  // the pattern's folder part, with its separator
  std::vector<std::string> Files;
  std::vector<std::string> Folders;
  bool Listed = false;  // false when the folder could not be read
};
TGlob ListMatches(std::string_view pattern);

// Every file matching the pattern's name part in its folder and, below them,
// in all subfolders (files of a folder before those of its subfolders); each
// as folder part + name, subfolders joined with "/".  Nothing when a folder
// on the way cannot be read.  Linked folders are not entered, so a link
// cycle cannot make the walk endless.
std::optional<std::vector<std::string>> ListAllFiles(std::string_view pattern);
// The same walk, giving the folders that match (no trailing separator); it
// descends into every subfolder whether it matches or not.
std::optional<std::vector<std::string>> ListAllFolders(std::string_view pattern);

// What DeleteMatches would remove directly: each match of the pattern as
// folder part + name, folders whose names begin with "." included.
std::vector<std::string> DeletionMatches(std::string_view pattern);

// Deletes what the pattern matches: folders with everything in them, files,
// and then the pattern's folder itself when that is left empty.  A linked
// folder is removed as a link; what it points to is never touched.
void DeleteMatches(std::string_view pattern);

}  // namespace sora
