// INI files: finding and changing one key in the text, and the file on disk.
#include "lib/data/ini_file.hpp"

#include <charconv>

#include "lib/files/atomic_file.hpp"
#include "lib/data/sjis_stepping.hpp"
#include "lib/files/file_system.hpp"
#include "lib/text/letter_case.hpp"

namespace sora::ini {
namespace {

// The blanks trimmed around names and values, as the format has always
// trimmed them (end-of-file marks of old editors included).
constexpr bool IsIniSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A; }

// Returns a narrower view of the same bytes, with no copy; a text of blanks only becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Names are compared in this trimmed, lower-cased form, so "[ Main ]" and "[main]" name the same
// section.
std::string Fold(std::string_view name) { return ToLowerText(Trim(name)); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Removes only one outer pair, and only when both ends are the same kind of quote: "'a'" gives a,
// but "a' and a lone " stay as they are.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) return value.substr(1, value.size() - 2);
  return value;
}

// The value as it must stand in the file to read back unchanged: quoted when
// reading would otherwise trim its blanks or remove its own quotes.
std::string Encode(std::string_view value) {
  // For example, " x" is written as " x" in double quotes, because reading would trim its blank,
  // and 'a' is written inside double quotes so that reading strips only the outer pair. The empty
  // value needs no quotes, since it reads back empty.
  const bool needs_quotes = !value.empty() && (IsIniSpace(value.front()) || IsIniSpace(value.back()) ||
                                               (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()));
  return needs_quotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

// Byte offset of the first c at a character start, or npos.
std::size_t FindChar(std::string_view text, char c) {
  // Advancing by WholeCharLength keeps i on character starts, so a byte inside a multi-byte
  // character is never taken for c.
  for (std::size_t i = 0; i < text.size(); i += WholeCharLength(text, i))
    if (text[i] == c) return i;
  return std::string_view::npos;
}

// Used for the closing bracket, so "[a]b]" names the section "a]b".
std::size_t FindLastChar(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); i += WholeCharLength(text, i))
    if (text[i] == c) found = i;
  return found;
}

enum class LineKind { Other, Section, Key };

struct Line {
  std::size_t start = 0;        // first byte of the line in the text
  std::string_view content;     // without its line end
  std::string_view end_of_line; // "\r\n", "\n" or empty at the end of the text
  LineKind kind = LineKind::Other;
  std::string_view name;        // section or key name, trimmed
  std::size_t value_offset = 0; // where a key's value starts within content
  std::string_view value;       // a key's value, trimmed, still quoted
};

// Only the first line may begin with the UTF-8 mark; it is skipped for classifying, but content
// still holds it.
Line Classify(std::string_view text, std::size_t start, std::size_t stop) {
  Line line;
  line.start = start;
  const std::size_t newline = text.find('\n', start);
  std::size_t content_end = newline == std::string_view::npos ? stop : newline;
  // The start check keeps the search from looking at the previous line's byte on an empty line; a
  // CR is dropped only when an LF follows it.
  if (newline != std::string_view::npos && content_end > start && text[content_end - 1] == '\r') --content_end;
  line.content = text.substr(start, content_end - start);
  line.end_of_line = text.substr(content_end, (newline == std::string_view::npos ? stop : newline + 1) - content_end);

  std::string_view body = line.content;
  if (start == 0 && body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);  // a UTF-8 mark from an editor
  const std::string_view trimmed = Trim(body);
  // Tested after trimming, so an indented ";" line is still a comment.
  if (trimmed.starts_with(';')) return line;
  if (trimmed.starts_with('[')) {
    const std::size_t close = FindLastChar(trimmed, ']');
    // A "[" line with no "]" is not a section and falls through to be read as a key.
    if (close != std::string_view::npos) {
      line.kind = LineKind::Section;
      line.name = Trim(trimmed.substr(1, close - 1));
      return line;
    }
  }
  // The first "=" splits the line, so "a = b=c" has the name "a" and the value "b=c".
  const std::size_t equals = FindChar(line.content, '=');
  if (equals == std::string_view::npos) return line;
  line.kind = LineKind::Key;
  line.name = Trim(line.content.substr(0, equals));
  std::size_t value_start = equals + 1;
  while (value_start < line.content.size() && IsIniSpace(line.content[value_start])) ++value_start;
  line.value_offset = value_start;
  line.value = Trim(line.content.substr(value_start));
  return line;
}

// Calls visit(line) for every line until it returns true.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  // Each step starts just past the previous line's end; an empty text visits no line, and a final
  // line end does not add an empty line.
  std::size_t start = 0;
  while (start < text.size()) {
    const Line line = Classify(text, start, text.size());
    if (visit(line)) return;
    start = line.start + line.content.size() + line.end_of_line.size();
  }
}

// The first line end in the text decides; a text with none gets CR LF.
std::string_view LineEndOf(std::string_view text) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return "\r\n";
  return newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Drops one line end, then checks the last line: "a\n\n" gives true, "a\n" gives false, and an
// empty text gives true.
bool EndsWithBlankLine(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  const std::size_t newline = text.rfind('\n');
  return Trim(newline == std::string_view::npos ? text : text.substr(newline + 1)).empty();
}

}  // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::string wanted_section = Fold(section);
  const std::string wanted_key = Fold(key);
  // Starts false, so keys before the first section never match; a repeated section header turns
  // matching on again.
  bool inside = false;
  std::optional<std::string> found;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == LineKind::Section) {
      inside = Fold(line.name) == wanted_section;
    } else if (line.kind == LineKind::Key && inside && Fold(line.name) == wanted_key) {
      found = std::string(Unquote(line.value));
      return true;
    }
    return false;
  });
  return found;
}

namespace {

// The line-break checks use the untrimmed arguments, because a break anywhere would split the new
// line.
std::optional<std::string> ChangedText(std::string_view text, std::string_view section, std::string_view key,
                                       std::string_view value) {
  const std::string_view clean_section = Trim(section);
  const std::string_view clean_key = Trim(key);
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return std::nullopt;
  // A key containing "=" would be split elsewhere on reading, one starting with "[" could read as
  // a section, and one starting with ";" as a comment.
  if (FindChar(clean_key, '=') != std::string_view::npos || clean_key.starts_with('[') || clean_key.starts_with(';'))
    return std::nullopt;

  const std::string wanted_section = Fold(clean_section);
  const std::string wanted_key = Fold(clean_key);
  const std::string_view line_end = LineEndOf(text);
  bool inside = false;
  // True only within the first header of the wanted section; insert_at follows only that stretch.
  bool in_first = false;
  bool section_seen = false;
  std::size_t insert_at = 0;
  std::optional<std::string> replaced;
  ForEachLine(text, [&](const Line& line) {
    const std::size_t line_stop = line.start + line.content.size() + line.end_of_line.size();
    if (line.kind == LineKind::Section) {
      inside = Fold(line.name) == wanted_section;
      // A repeated section is read as part of the first, so new keys go there.
      in_first = inside && !section_seen;
      if (in_first) {
        section_seen = true;
        // Placing insert_at right after the header puts a new key there when the section has no
        // keys yet.
        insert_at = line_stop;
      }
    } else if (line.kind == LineKind::Key && inside) {
      if (Fold(line.name) == wanted_key) {
        std::string out(text.substr(0, line.start));
        // Only the part of the line before the value is kept, so the name, its spelling and the
        // blanks around "=" stay; whatever followed the old value is replaced.
        out.append(line.content.substr(0, line.value_offset)).append(Encode(value)).append(line.end_of_line);
        out.append(text.substr(line_stop));
        replaced = std::move(out);
        return true;
      }
      // Comments and blank lines after the last key are not passed, so a new key goes right after
      // that key.
      if (in_first) insert_at = line_stop;
    }
    return false;
  });
  if (replaced) return replaced;

  const std::string new_line = std::string(clean_key) + "=" + Encode(value) + std::string(line_end);
  if (section_seen) {
    std::string out(text.substr(0, insert_at));
    // When the header or last key ends the text without a line end, one is added before the new
    // line.
    if (insert_at == text.size() && !text.ends_with('\n')) out.append(line_end);
    out.append(new_line).append(text.substr(insert_at));
    return out;
  }
  std::string out(text);
  // For example, "[a]\nx=1" with the new section [b] and key y=2 becomes "[a]\nx=1\n\n[b]\ny=2\n";
  // an empty text becomes "[b]\r\ny=2\r\n".
  if (!out.empty() && !out.ends_with('\n')) out.append(line_end);
  if (!out.empty() && !EndsWithBlankLine(out)) out.append(line_end);
  out.append("[").append(clean_section).append("]").append(line_end).append(new_line);
  return out;
}

}  // namespace

std::optional<std::string> WithValue(std::string_view text, std::string_view section, std::string_view key,
                                     std::string_view value) {
  std::optional<std::string> changed = ChangedText(text, section, key, value);
  // Names can still defeat the line form in rarer ways (a lone lead byte
  // before the closing "]" takes the bracket as its trail byte; a name
  // beginning with the bytes of a UTF-8 mark on the first line); a request
  // that would not read back is refused rather than written wrongly.
  if (changed && FindValue(*changed, section, key) != value) return std::nullopt;
  return changed;
}

}  // namespace sora::ini

namespace sora {

std::optional<std::string> TIniFile::Contents() const {
  // A missing file counts as empty text, so the first write creates it.
  if (!ExistsNative(path_)) return std::string();
  return ReadFileBytes(path_);
}

IniRead TIniFile::Read(std::string_view section, std::string_view key) const {
  const std::optional<std::string> text = Contents();
  if (!text) return {};
  std::optional<std::string> value = ini::FindValue(*text, section, key);
  // ok is true here; value stays empty when found is false.
  return {true, value.has_value(), value ? std::move(*value) : std::string()};
}

bool TIniFile::Write(std::string_view section, std::string_view key, std::string_view value) const {
  const std::optional<std::string> text = Contents();
  // Each write reads the file anew and replaces the whole of it.
  if (!text) return false;
  const std::optional<std::string> changed = ini::WithValue(*text, section, key, value);
  return changed && ReplaceFileAtomically(path_, *changed);
}

namespace {

// Accepts blanks or tabs around the number and one leading "+": " +42 " gives 42. "42px", "+"
// alone, an empty text and a value outside int give nothing.
std::optional<int> ParseInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool SaveWindowPlacement(const TIniFile& file, std::string_view section, const WindowPlacement& placement) {
  const std::pair<std::string_view, int> keys[] = {{"state", placement.state}, {"top", placement.top},
                                                    {"left", placement.left},   {"height", placement.height},
                                                    {"width", placement.width}};
  // Five separate replacements of the file; a failure stops the loop, and keys already written
  // stay.
  for (const auto& [key, value] : keys)
    if (!file.Write(section, key, std::to_string(value))) return false;
  return true;
}

std::optional<WindowPlacement> LoadWindowPlacement(const TIniFile& file, std::string_view section,
                                                   const WindowPlacement& current) {
  WindowPlacement placement = current;
  const std::pair<std::string_view, int*> keys[] = {{"top", &placement.top},
                                                    {"left", &placement.left},
                                                    {"height", &placement.height},
                                                    {"width", &placement.width},
                                                    {"state", &placement.state}};
  for (const auto& [key, target] : keys) {
    const IniRead read = file.Read(section, key);
    // One failed read discards every value read so far.
    if (!read.ok) return std::nullopt;
    // A key that is missing or not an integer leaves the value copied from current.
    if (const std::optional<int> value = read.found ? ParseInteger(read.value) : std::nullopt) *target = *value;
  }
  return placement;
}

}  // namespace sora
