// Files the part commands read and write: the installed file services, and reading and updating one INI value.
#include "gui/parts/part_files.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis.hpp"

namespace sora {

namespace {

// Both services stay null until SetPartFileServices installs them; while null, the built-in
// behaviour is used.
PartFileSearch g_search = nullptr;
PartFileReplace g_replace = nullptr;

// Writes beside the target and renames over it, so a failed write leaves the
// old file as it was.
bool ReplaceThroughTemporary(const std::string& native, std::string_view bytes) {
  // The temporary file sits beside the target so that the rename replaces it in place. The process
  // id keeps the temporary names of two processes apart.
  const std::string temporary = native + ".sora-" + std::to_string(::getpid()) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is checked because buffered bytes may fail to write only when it runs. On any failure
  // the temporary file is removed and the target keeps its old contents.
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), native.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// Case folding covers only A–Z, so bytes of Shift-JIS names must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A trailing CR is trimmed as well, so lines from CR LF text compare the same as LF lines.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The lines of an INI text without their line ends.
std::vector<std::string_view> Lines(std::string_view text) {
  // The text is split on LF; a final LF adds no empty line, and an empty text gives no lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The section a line opens ("[name]"), or nullopt.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trimmed(line);
  // At least "[]" is needed, and the name inside is trimmed, so "[ a ]" opens section "a".
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return Trimmed(line.substr(1, line.size() - 2));
}

// The key of a "key=value" line, or nullopt; the "=" is found at character
// starts, so a Shift-JIS trail byte never splits.
std::optional<std::size_t> EqualsOf(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); i += CharLengthAt(line, i))
    if (line[i] == '=') return i;
  return std::nullopt;
}

}  // namespace

// Passing null for either service brings back the built-in behaviour for it.
void SetPartFileServices(PartFileSearch search, PartFileReplace replace) {
  g_search = search;
  g_replace = replace;
}

std::string SearchPartFile(TfrmSora& form, std::string_view name) {
  // Without a search service, the name is returned unchanged.
  return g_search ? g_search(form, name) : std::string(name);
}

bool ReplacePartFile(std::string_view path, std::string_view bytes) {
  const std::string native = ToNativePath(path);
  return g_replace ? g_replace(native, bytes) : ReplaceThroughTemporary(native, bytes);
}

// The whole file is read as raw bytes; a file that cannot be opened gives nullopt.
std::optional<std::string> ReadPartFile(std::string_view path) {
  std::ifstream file(ToNativePath(path), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Section and key match without regard to ASCII case. A repeated section is searched again at each
// of its headers, and the first matching key wins; the value is trimmed.
std::optional<std::string> IniValue(std::string_view ini, std::string_view section, std::string_view key) {
  bool inside = false;
  for (const std::string_view line : Lines(ini)) {
    if (const auto name = SectionOf(line)) {
      inside = SameName(*name, section);
      continue;
    }
    if (!inside) continue;
    const auto equals = EqualsOf(line);
    if (equals && SameName(Trimmed(line.substr(0, *equals)), key)) return std::string(Trimmed(line.substr(*equals + 1)));
  }
  return std::nullopt;
}

// The text is normalised on the way: whitespace-only lines become empty, one trailing blank line
// is dropped, CRs are removed, and every line is written back ending in CR LF.
std::string WithIniValue(std::string_view ini, std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::vector<std::string> lines;
  for (const std::string_view line : Lines(ini)) lines.emplace_back(Trimmed(line).empty() ? std::string() : std::string(line));
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line.pop_back();
  int section_line = -1;
  int last_in_section = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (const auto name = SectionOf(line)) {
      // Only the first section with a matching name is searched; the scan stops at the next header
      // after it.
      if (section_line >= 0) break;
      // last_in_section follows the last non-blank line, so a new key goes before any blank lines
      // that separate sections.
      if (SameName(*name, section)) section_line = last_in_section = i;
      continue;
    }
    if (section_line < 0) continue;
    if (!Trimmed(line).empty()) last_in_section = i;
    const auto equals = EqualsOf(line);
    if (equals && SameName(Trimmed(std::string_view(line).substr(0, *equals)), key)) {
      lines[static_cast<std::size_t>(i)] = entry;
      // -2 marks the key as replaced, so nothing is added below.
      section_line = -2;  // replaced
      break;
    }
  }
  // For "[a] / x=1 / blank / [b]" with key y in section a, last_in_section is 1, so "y=2" is
  // inserted at index 2, before the blank line.
  if (section_line >= 0) {
    lines.insert(lines.begin() + last_in_section + 1, entry);
  } else if (section_line == -1) {
    // A missing section is appended at the end, after a blank line when the text is not empty.
    if (!lines.empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(entry);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace sora
