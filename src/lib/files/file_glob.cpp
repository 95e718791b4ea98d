// Folder listings by wildcard pattern, recursive walks and deletion by pattern.
#include "lib/files/file_glob.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "lib/files/file_system.hpp"
#include "lib/files/path_names.hpp"

namespace sora {

namespace {

// File masks are not the table conditions' simple mask (lib/text): letter
// case is significant here, because the file system's names are.
bool MatchFrom(std::string_view mask, std::size_t m, std::string_view name, std::size_t n) {
  // Iterative matching with one backtrack point: the last "*" seen.
  std::size_t star_mask = std::string_view::npos;
  // Position in the name where the text covered by the last "*" ends. Each retry lets that star
  // swallow one more whole character. Example: mask "a*c" against "abbc" fails on 'b' twice, with
  // star_name moving from 1 to 2 to 3, and then matches 'c'.
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star_mask = ++m;
      star_name = n;
      continue;
    }
    // Length of the character at n, so that a double-byte character is compared whole and never
    // half-matched.
    const std::size_t name_len = CharLengthAt(name, n);
    if (m < mask.size()) {
      const std::size_t mask_len = CharLengthAt(mask, m);
      // "?" stands for any one name character, whether single or double byte.
      if ((mask[m] == '?' && mask_len == 1) || mask.substr(m, mask_len) == name.substr(n, name_len)) {
        m += mask_len;
        n += name_len;
        continue;
      }
    }
    // Without an earlier "*" there is nothing to retry, so a mismatch is final.
    if (star_mask == std::string_view::npos) return false;
    star_name += CharLengthAt(name, star_name);
    m = star_mask;
    n = star_name;
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool HasDot(std::string_view name) {
  // Steps character by character, so only first bytes are tested for '.'.
  for (std::size_t i = 0; i < name.size(); i += CharLengthAt(name, i))
    if (name[i] == '.') return true;
  return false;
}

std::string UpperAscii(std::string text) {
  // Only single-byte letters are raised; stepping by character leaves second bytes of double-byte
  // characters alone even when they fall in 'a'..'z'.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
  return text;
}

void SortNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = UpperAscii(a);
    const std::string upper_b = UpperAscii(b);
    // Names equal after folding are ordered by their bytes, so the order is total. Example:
    // {"b","a","A"} sorts to "A","a","b".
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
}

// Pattern with a trailing separator completed by "*", split into folder and
// name mask.
std::pair<std::string, std::string> SplitPattern(std::string_view pattern) {
  std::string full(pattern);
  if (full.empty() || full.ends_with('\\') || full.ends_with('/')) full += '*';
  std::string folder = FolderOf(full);
  return {folder, full.substr(folder.size())};
}

// A pattern without a folder part lists the current folder.
std::string NativeFolder(const std::string& folder) { return folder.empty() ? std::string(".") : ToNativePath(folder); }

TGlob ListMatchesIn(std::string_view pattern, bool dot_folders) {
  TGlob glob;
  auto [folder, mask] = SplitPattern(pattern);
  glob.Base = folder;
  const std::string native_folder = NativeFolder(folder);
  // closedir runs on every return path.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(native_folder.c_str()), closedir);
  if (!dir) return glob;
  glob.Listed = true;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string native_name = entry->d_name;
    const std::string name = FromNativePath(native_name);
    if (!MatchesFileMask(mask, name)) continue;
    // The folder test uses the native path, because the entry name has been converted.
    if (IsFolderNative(native_folder + "/" + native_name)) {
      // "." and ".." match masks such as "*" but are never reported.
      if (name == "." || name == "..") continue;
      if (dot_folders || !name.starts_with('.')) glob.Folders.push_back(name);
    } else {
      glob.Files.push_back(name);
    }
  }
  SortNames(glob.Files);
  SortNames(glob.Folders);
  return glob;
}

// The walk shared by the file and the folder listing.
bool Walk(const std::string& folder, const std::string& mask, bool folders, std::vector<std::string>& out) {
  // The mask only filters what is reported. Subfolders are found through a second "*" listing, so
  // the walk enters non-matching folders too, but not the "." folders that ListMatches leaves out.
  // Any unreadable folder aborts the whole walk.
  const TGlob matches = ListMatches(folder + mask);
  if (!matches.Listed) return false;
  for (const std::string& name : folders ? matches.Folders : matches.Files) out.push_back(folder + name);
  const TGlob all = ListMatches(folder + "*");
  if (!all.Listed) return false;
  for (const std::string& sub : all.Folders) {
    // Linked folders are not entered.
    if (IsSymlinkNative(ToNativePath(folder + sub))) continue;
    if (!Walk(folder + sub + "/", mask, folders, out)) return false;
  }
  return true;
}

// Declared ahead because DeleteEntry and RemoveTree recurse into each other through DeleteMatches.
void RemoveTree(const std::string& folder);

void DeleteEntry(const std::string& path) {
  const std::string native = ToNativePath(path);
  // A link to a folder fails the first test, so it is unlinked rather than emptied.
  if (!IsSymlinkNative(native) && IsFolderNative(native))
    RemoveTree(path);
  else
    unlink(native.c_str());
}

// "*.*" also matches names without a dot. Because the base is not empty, DeleteMatches then
// removes the emptied folder itself.
void RemoveTree(const std::string& folder) { DeleteMatches(folder + "/*.*"); }

}  // namespace

bool MatchesFileMask(std::string_view mask, std::string_view name) {
  if (MatchFrom(mask, 0, name, 0)) return true;
  // Example: "*.*" fails on "README" at first; the name has no dot, so "*" is tried and matches.
  return mask.ends_with(".*") && !HasDot(name) && MatchFrom(mask.substr(0, mask.size() - 2), 0, name, 0);
}

TGlob ListMatches(std::string_view pattern) { return ListMatchesIn(pattern, false); }


std::optional<std::vector<std::string>> ListAllFiles(std::string_view pattern) {
  auto [folder, mask] = SplitPattern(WithSlashes(pattern));
  std::vector<std::string> found;
  // A walk cut short gives nothing rather than a partial list.
  if (!Walk(folder, mask, false, found)) return std::nullopt;
  return found;
}

std::optional<std::vector<std::string>> ListAllFolders(std::string_view pattern) {
  auto [folder, mask] = SplitPattern(WithSlashes(pattern));
  std::vector<std::string> found;
  if (!Walk(folder, mask, true, found)) return std::nullopt;
  return found;
}

std::vector<std::string> DeletionMatches(std::string_view pattern) {
  const TGlob matches = ListMatchesIn(pattern, true);
  std::vector<std::string> paths;
  // Folders come first, each prefixed with the base. An unreadable folder simply gives an empty
  // list.
  for (const auto* names : {&matches.Folders, &matches.Files})
    for (const std::string& name : *names) paths.push_back(matches.Base + name);
  return paths;
}

// Deletion takes folders whose names begin with "." as well: a folder is
// only removed with everything in it, hidden folders included.
void DeleteMatches(std::string_view pattern) {
  const TGlob matches = ListMatchesIn(pattern, true);
  if (!matches.Listed) return;
  for (const std::string& name : matches.Folders) DeleteEntry(matches.Base + name);
  for (const std::string& name : matches.Files) DeleteEntry(matches.Base + name);
  // rmdir fails on a folder that still holds entries, so that folder stays. A pattern without a
  // folder part never removes the current folder.
  if (!matches.Base.empty()) rmdir(ToNativePath(matches.Base).c_str());
}

}  // namespace sora
