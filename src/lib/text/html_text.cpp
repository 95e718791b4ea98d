// Simple HTML text work.
#include "lib/text/html_text.hpp"

#include <vector>

#include "base/sjis.hpp"
#include "core/words/word_table.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/text_scan.hpp"

namespace sora {
namespace {

// The sentinel NextTag returns when no "<" is left; ExtractTagElements stops searching when it
// sees it.
constexpr std::size_t kNone = std::string_view::npos;

// "/" counts as a name byte, so "</div>" reads as the name "/div", which is how closing tags are
// told from opening ones.
bool IsNameByte(char c) {
  return c == '-' || c == '/' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The tag name that starts at pos: name bytes and double-byte characters.
std::string_view NameAt(std::string_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size()) {
    const std::size_t length = CharLengthAt(text, end);
    // Only a single-byte character outside the name set ends the name, so "<td class=x>" gives
    // "td"; a double-byte character never ends it.
    if (length == 1 && !IsNameByte(text[end])) break;
    end += length;
  }
  return text.substr(pos, end - pos);
}

// The position after the ">" that closes the tag whose "<" is at pos; quoted
// attribute values may hold ">".  The end of the text when it is not closed.
std::size_t SkipTag(std::string_view text, std::size_t pos) {
  ++pos;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '>') return pos + 1;
    // Only a single-byte quote opens a quoted value, and the scan jumps to its partner, so in <a
    // title="x>y"> the tag closes at the last ">"; an unclosed quote swallows the rest of the
    // text.
    if ((c == '"' || c == '\'') && CharLengthAt(text, pos) == 1) {
      const std::size_t close = text.find(c, pos + 1);  // quotes are never trail bytes
      if (close == kNone) return text.size();
      pos = close + 1;
      continue;
    }
    pos += CharLengthAt(text, pos);
  }
  return text.size();
}

// The next "<" at a character start at or after pos, with its name in upper case.
std::size_t NextTag(std::string_view text, std::size_t pos, std::string& name) {
  while (pos < text.size()) {
    if (text[pos] == '<') {
      name = ToUpperText(NameAt(text, pos + 1));
      return pos;
    }
    pos += CharLengthAt(text, pos);
  }
  return kNone;
}

}  // namespace

std::string RemoveTags(std::string_view text) {
  text = TrimControl(CharText(text));
  std::string out;
  out.reserve(text.size());
  bool in_tag = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    // Unlike SkipTag this ignores quotes: the first ">" ends the tag, and a further "<" inside a
    // tag is just dropped, so "a<b>c" gives "ac".
    if (in_tag) {
      if (text[i] == '>') in_tag = false;
    } else if (text[i] == '<') {
      in_tag = true;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

std::string ExtractTagElements(std::string_view text, std::string_view tag) {
  text = CharText(text);
  // Brackets are stripped before upper-casing, so "<div>", "div" and "DIV" all search for "DIV"
  // and its closing name "/DIV".
  const std::string wanted = ToUpperText(ReplaceText(ReplaceText(tag, "<", "", true), ">", "", true));
  const std::string closing = "/" + wanted;
  std::string out;
  std::string name;
  std::size_t pos = 0;
  while (true) {
    std::size_t start = pos;
    while ((start = NextTag(text, start, name)) != kNone && name != wanted) ++start;
    if (start == kNone) break;
    std::size_t end = SkipTag(text, start);
    // depth counts open elements of the wanted name, starting with the one just found:
    // "<div><div></div></div>" goes 1, 2, 1, 0 and stops after the last ">".
    for (int depth = 1; end < text.size();) {
      const std::size_t next = NextTag(text, end, name);
      if (next == kNone) {
        end = text.size();
        break;
      }
      end = SkipTag(text, next);
      if (name == wanted) ++depth;
      if (name == closing && --depth == 0) break;
    }
    out.append(text, start, end - start);
    out.append("\r\n");
    // The search resumes after the element, so a nested element of the same name comes out only
    // inside its outer one.
    pos = end;
  }
  return out;
}

std::string ExpandUrl(std::string_view relative, std::string_view base) {
  const std::size_t slash = FindFrom("/", relative, 0);
  if (slash != 0 && relative.substr(slash - 1, 2) == "//") return std::string(relative);
  std::vector<std::string_view> rel = SplitAt(relative, "/");
  std::vector<std::string_view> folders = SplitAt(base, "/");
  std::size_t first = 0;
  // Only leading "." and ".." parts are walked: each ".." drops the base's last folder (or nothing
  // when none is left), and the first other part ends the walk, so a later ".." stays as text.
  for (; first < rel.size(); ++first) {
    if (rel[first] == "..") {
      if (!folders.empty()) folders.pop_back();
    } else if (rel[first] != ".") {
      break;
    }
  }
  std::string out;
  // For example, base "site/doc/sub" with "../img/a.png" loses "sub" and joins to
  // "site/doc/img/a.png".
  for (std::string_view part : folders) out.append(part).push_back('/');
  for (std::size_t i = first; i < rel.size(); ++i) out.append(rel[i]).push_back('/');
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace sora
