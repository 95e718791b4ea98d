// Path names as text: cutting Shift-JIS paths apart and joining them, without touching the disk.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Everything up to and including the last "\", "/" or ":"; empty when none.
std::string PathPartOf(std::string_view path);
// Everything after the last "\", "/" or ":".
std::string FileNamePartOf(std::string_view path);
// From the last "." of the file-name part, with the "."; empty when none.
std::string ExtensionPartOf(std::string_view path);
// The extension replaced by (or, without one, followed by) new_extension.
std::string ChangeExtension(std::string_view path, std::string_view new_extension);

// A relative path made absolute against a base path: leading "." dropped,
// each leading ".." taking away one component of the base.  A path that is
// already absolute ("/…" or a drive "X:\…") is returned unchanged.
std::string ExpandAbsolutePath(std::string_view relative, std::string_view base);

// Every "\" written as "/" (whole characters stepped over, since a trail
// byte may be 0x5C).
std::string WithSlashes(std::string_view path);

// The path contains "*" or "?".
bool HasWildcard(std::string_view path);

// A path whose first character is "/".
inline bool IsAbsoluteName(std::string_view path) { return path.starts_with('/'); }

}  // namespace sora
