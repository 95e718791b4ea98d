// INI files: sections in square brackets and key=value lines, read and changed line by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sora {

// The INI format works on Shift-JIS bytes as they are; nothing is converted.
// A section runs from its "[name]" line to the next one; section and key
// names match after trimming blanks, ignoring letter case; keys before the
// first section belong to none; lines starting with ";" are comments.  A value
// is trimmed, and one pair of matching quotes around it is removed, so that a
// value with blanks at its ends can be stored.
namespace ini {

// The value of key in [section] (the first one when the key is repeated), or
// nothing when the text has no such key.
std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key);

// The text with key in [section] set to value.  An existing key keeps its
// line, spelling and the blanks around "="; a new key goes after the last key
// of the section; a new section goes at the end after a blank line.  Every
// other byte of the text stays as it was, and new lines use the text's own
// line ends (CR LF for a text that has none).  Nothing when the format cannot
// hold the request: a line break in any of the three, a key with "=" or
// starting with "[" or ";" — writing such a name would change other keys.
std::optional<std::string> WithValue(std::string_view text, std::string_view section, std::string_view key,
                                     std::string_view value);

}  // namespace ini

// The result of reading one key: whether the file could be read, whether the
// key was there, and its value (empty when missing).
struct IniRead {
  bool ok = false;
  bool found = false;
  std::string value;
};

// One INI file on disk (native path).  Every read looks at the file as it is
// now; every write reads it, changes one line and replaces the file
// atomically, so other programs editing the same file in between lose
// nothing but a write racing with ours.
class TIniFile {
 public:
  explicit TIniFile(std::string native_path) : path_(std::move(native_path)) {}

  const std::string& NativePath() const { return path_; }

  // A missing file reads as empty; a folder or an unreadable file fails.
  IniRead Read(std::string_view section, std::string_view key) const;
  // False when the file cannot be read or replaced, or the format cannot
  // hold the request (see ini::WithValue).
  bool Write(std::string_view section, std::string_view key, std::string_view value) const;

 private:
  std::optional<std::string> Contents() const;

  std::string path_;
};

// A window's place as kept in an INI file: its state (0 normal, 1 minimised,
// 2 maximised) and the bounds of its normal, non-maximised form.
struct WindowPlacement {
  int state = 0;
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
};

// Writes the keys "state", "top", "left", "height" and "width" into the
// section; false when a write fails.
bool SaveWindowPlacement(const TIniFile& file, std::string_view section, const WindowPlacement& placement);

// Reads the same keys over current: each bound keeps its current value when
// its key is missing or not an integer; the state changes only when "state"
// is present.  Nothing when the file cannot be read.
std::optional<WindowPlacement> LoadWindowPlacement(const TIniFile& file, std::string_view section,
                                                   const WindowPlacement& current);

}  // namespace sora
