// Text dictionaries.
#include "core/eval/text_dictionary.hpp"

#include "base/sjis.hpp"

namespace sora {
namespace {

// Only the ASCII letters A–Z are folded; every other byte is compared as it is.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls visit(line) for every line (CR LF separated; no empty last line).
template <typename Visit>
void ForEachLine(std::string_view lines, Visit visit) {
  while (!lines.empty()) {
    // With no CR LF left, end is npos and the substring is the whole rest, so a last line without
    // CR LF is still visited; a lone LF never splits a line.
    const std::size_t end = lines.find("\r\n");
    if (!visit(lines.substr(0, end))) return;
    if (end == std::string_view::npos) return;
    lines.remove_prefix(end + 2);
  }
}

}  // namespace

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // A byte for which IsLeadByte holds is compared exactly together with the byte after it, so
    // that second byte is not case-folded even when it lies in A–Z.
    if (IsLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

std::string TextDictionaryItem(std::string_view lines, std::string_view key) {
  std::string result;
  ForEachLine(lines, [&](std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameKey(line.substr(0, eq), key)) return true;
    // The value is everything after the first '=': for the line "a=b=c" and the key "A", the
    // result is "b=c".
    result = line.substr(eq + 1);
    return false;
  });
  return result;
}

std::string SetTextDictionaryItem(std::string_view lines, std::string_view key, std::string_view value) {
  std::string out;
  bool done = false;
  ForEachLine(lines, [&](std::string_view line) {
    const std::size_t eq = line.find('=');
    if (!done && eq != std::string_view::npos && SameKey(line.substr(0, eq), key)) {
      done = true;
      if (value.empty()) return true;
      // Only the first matching line is replaced, and it keeps its own spelling of the key; later
      // lines with the same key are copied unchanged.
      out.append(line.substr(0, eq)).append("=").append(value).append("\r\n");
      return true;
    }
    out.append(line).append("\r\n");
    return true;
  });
  if (!done && !value.empty()) out.append(key).append("=").append(value).append("\r\n");
  return out;
}

}  // namespace sora
