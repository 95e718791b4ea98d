// Path names as text.
#include "lib/files/path_names.hpp"

#include <vector>

#include "base/sjis.hpp"

namespace sora {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Position just after the last "\", "/" or ":" (0 when none).
std::size_t AfterLastDelimiter(std::string_view path) {
  std::size_t after = 0;
  // Steps over whole Shift-JIS characters so a trail byte equal to "\" is never taken for a
  // separator; ":" counts so that "C:name" splits after the drive.
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i))
    if (IsSeparator(path[i]) || path[i] == ':') after = i + 1;
  return after;
}

// Position of the extension's "." (npos when the file name has none).
std::size_t ExtensionStart(std::string_view path) {
  std::size_t dot = std::string_view::npos;
  // Starts at the file-name part, so a dot in a folder name is ignored; the last dot wins, as in
  // "a/b.tar.gz" giving ".gz", and ".profile" is all extension.
  for (std::size_t i = AfterLastDelimiter(path); i < path.size(); i += CharLengthAt(path, i))
    if (path[i] == '.') dot = i;
  return dot;
}

std::vector<std::string> SplitAtSeparators(std::string_view path) {
  // Starts with one empty part, so a leading separator yields "" first: "/a//b/" splits into "",
  // "a", "", "b", "".
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i)) {
    if (IsSeparator(path[i]))
      parts.emplace_back();
    else
      parts.back().append(path.substr(i, CharLengthAt(path, i)));
  }
  return parts;
}

// Only the back-slash form "X:\" counts as a drive root here.
bool HasDriveRoot(std::string_view path) { return path.size() >= 3 && path.substr(1, 2) == ":\\"; }

// The separator a joined path uses: the base's own, "/" when it has none.
char SeparatorOf(std::string_view base, std::string_view relative) {
  // The first separator found in base wins; relative is searched only when base has none.
  for (std::string_view text : {base, relative})
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
      if (IsSeparator(text[i])) return text[i];
  return '/';
}

}  // namespace

std::string PathPartOf(std::string_view path) { return std::string(path.substr(0, AfterLastDelimiter(path))); }

std::string FileNamePartOf(std::string_view path) { return std::string(path.substr(AfterLastDelimiter(path))); }

std::string ExtensionPartOf(std::string_view path) {
  const std::size_t dot = ExtensionStart(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeExtension(std::string_view path, std::string_view new_extension) {
  const std::size_t dot = ExtensionStart(path);
  // With no dot, substr(0, npos) is the whole path, so "readme" and ".txt" give "readme.txt".
  return std::string(path.substr(0, dot)) + std::string(new_extension);
}

std::string ExpandAbsolutePath(std::string_view relative, std::string_view base) {
  if (HasDriveRoot(relative) || IsAbsoluteName(relative)) return std::string(relative);
  const char separator = SeparatorOf(base, relative);
  std::vector<std::string> base_parts = SplitAtSeparators(base);
  // Empty components come from doubled or trailing separators; only the
  // first (the root of "/a/b") carries meaning.
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < base_parts.size(); ++i)
    if (i == 0 || !base_parts[i].empty()) kept.push_back(base_parts[i]);
  // An empty base splits into one empty part that would look like the root; clearing it keeps a
  // relative path relative.
  if (base.empty()) kept.clear();
  std::vector<std::string> relative_parts = SplitAtSeparators(relative);
  std::size_t first = 0;
  for (; first < relative_parts.size(); ++first) {
    // Only leading "." and ".." are consumed; later ones are copied as they stand: "../x/../y"
    // against "/a/b" gives "/a/x/../y".
    if (relative_parts[first] == ".") continue;
    if (relative_parts[first] != "..") break;
    // The root ("" before "/…") and a drive stay: ".." never climbs above them.
    const bool at_root = kept.size() == 1 && (kept[0].empty() || kept[0].ends_with(':'));
    if (!kept.empty() && !at_root) kept.pop_back();
  }
  std::string result;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += separator;
    result += kept[i];
  }
  // The root alone joins to an empty string, so its separator is added back to give "/".
  if (kept.size() == 1 && kept[0].empty()) result += separator;
  for (std::size_t i = first; i < relative_parts.size(); ++i) {
    // Empty parts from doubled or trailing separators in relative are dropped.
    if (relative_parts[i].empty()) continue;
    if (!result.empty() && !result.ends_with(separator)) result += separator;
    result += relative_parts[i];
  }
  return result;
}

std::string WithSlashes(std::string_view path) {
  std::string result(path);
  // Replaces only whole single-byte characters, leaving trail bytes of double-byte characters
  // untouched.
  for (std::size_t i = 0; i < result.size(); i += CharLengthAt(result, i))
    if (result[i] == '\\') result[i] = '/';
  return result;
}

bool HasWildcard(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i))
    if (path[i] == '*' || path[i] == '?') return true;
  return false;
}

}  // namespace sora
