// Text rules of the standard dialogs.
#include "gui/parts/dialog_text.hpp"

#include <algorithm>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/word_table.hpp"

namespace sora {

namespace {

// Tabs beyond this width would only blow a 4 KB message up to megabytes.
constexpr long kMaxTabWidth = 1024;

// Positions of a single-byte character c at character starts only: "|" is
// also the trail byte of many double-byte characters.
std::vector<std::string_view> SplitAtChar(std::string_view text, char c) {
  // Always returns at least one piece. A trailing c yields a final empty piece, and text without c
  // comes back whole.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] != c) continue;
    pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// The longest head of text that is at most limit bytes and ends on a
// character boundary.
std::string_view CutAtCharBoundary(std::string_view text, std::size_t limit) {
  // Grows end one whole character at a time while it stays within limit.
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + CharLengthAt(text, end);
    // A double-byte character at bytes 4094 and 4095 with limit 4095 ends at 4096, so the cut
    // stops at 4094 and the character is dropped.
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

// Value cells written with a type marker: "?(choices)rest", "?f(filter)rest",
// "?c", "?s" and "?e".
void ReadCellMarker(ItemRow& row, std::string_view value) {
  // A value that is shorter than two bytes or does not start with '?' is stored as it stands, with
  // the cell kind left as it is.
  if (value.size() < 2 || value[0] != '?') {
    row.value = value;
    return;
  }
  const char marker = value[1];
  std::string_view rest = value.substr(2);
  switch (marker) {
    case '(': {
      const std::size_t close = rest.find(')');
      // Without a ')', every byte after "?(" becomes choices and the value is left empty.
      // "?(a|b)b" gives the choices a and b and the value "b".
      const std::string_view choices = rest.substr(0, close);
      for (std::string_view choice : SplitAtChar(choices, '|')) row.choices.emplace_back(choice);
      row.kind = ItemCellKind::PickList;
      row.value = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
      return;
    }
    case 'f': {
      row.kind = ItemCellKind::File;
      // The default filter stays in place unless "(" follows the 'f'. Without a closing ')', the
      // filter is everything after "(" and the value is empty.
      row.filter = msg::kDefaultItemFileFilter;
      if (rest.starts_with('(')) {
        const std::size_t close = rest.find(')');
        row.filter = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
      }
      row.value = rest;
      return;
    }
    case 'c':
      row.kind = ItemCellKind::Color;
      break;
    case 's':
      row.kind = ItemCellKind::TextIme;
      break;
    case 'e':
      row.kind = ItemCellKind::Number;
      break;
    default:
      // An unknown marker such as "?x" keeps the whole value, marker included, as the value, and
      // the kind is left unchanged.
      row.value = value;
      return;
  }
  // For c, s and e, the value is whatever follows the two marker bytes: "?e12" gives a Number cell
  // holding "12".
  row.value = rest;
}

}  // namespace

std::string PrepareMessage(std::string_view text, long tab_width) {
  std::string cut;
  // text is made to view the local cut, which lives until the function returns, so the view stays
  // valid through ExpandTabsAndLines.
  if (text.size() > kMessageLimit) {
    cut = CutAtCharBoundary(text, kMessageLimit);
    cut += "...";
    text = cut;
  }
  return ExpandTabsAndLines(text, tab_width);
}

std::string ExpandTabsAndLines(std::string_view text, long tab_width) {
  // A width of 0 or below becomes 1, and anything above kMaxTabWidth becomes 1024.
  const long width = std::clamp(tab_width, 1L, kMaxTabWidth);
  std::string out;
  out.reserve(text.size());
  long column = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF and LF CR are one line end; a doubled CR or LF is two.
      const char other = c == '\r' ? '\n' : '\r';
      // "\r\n" and "\n\r" are each consumed as one break, while "\n\n" gives two CR LF pairs.
      i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
      out += "\r\n";
      column = 0;
      continue;
    }
    if (c == '\t') {
      // With width 8, a tab at column 3 adds 5 spaces to reach column 8, and a tab at column 8
      // adds a full 8.
      const long spaces = width - column % width;
      out.append(static_cast<std::size_t>(spaces), ' ');
      column += spaces;
      ++i;
      continue;
    }
    const std::size_t length = CharLengthAt(text, i);
    out.append(text.substr(i, length));
    // Columns count bytes, so a double-byte character advances the column by two.
    column += static_cast<long>(length);
    i += length;
  }
  return out;
}

std::vector<std::string> SplitListItems(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text.substr(start, end - start));
    // A CR LF pair is skipped as one break. The loop ends once start reaches the size, so a final
    // break adds no empty line and empty text gives no lines: "a\r\n\r\nb" gives "a", "", "b".
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SplitChoices(std::string_view text) {
  constexpr std::string_view kWideBar = "｜"_sj;
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    const std::string_view character = text.substr(i, length);
    // Both bars become line breaks before splitting, so two bars in a row produce an empty item.
    if (character == "|" || character == kWideBar)
      lines += "\r\n";
    else
      lines += character;
    i += length;
  }
  return SplitListItems(lines);
}

std::vector<std::string> SplitButtonCaptions(std::string_view text) {
  std::vector<std::string> captions = SplitListItems(TrimControl(text));
  // Only the first kMaxButtons captions are kept; the rest are dropped.
  if (captions.size() > kMaxButtons) captions.resize(kMaxButtons);
  return captions;
}

std::string_view AnswerTag(std::string_view answer, std::string_view previous_tag) {
  if (answer.empty()) return previous_tag;
  const char first = answer.front();
  // Only the first byte decides the tag: "12abc" is tagged "e", while "-5" and " 3" are tagged
  // "s".
  return (first == '$' || (first >= '0' && first <= '9')) ? "e" : "s";
}

ItemForm ParseItemForm(std::string_view text) {
  ItemForm form{std::string(msg::kItemKeyTitle), std::string(msg::kItemValueTitle), {}};
  std::vector<std::string> lines = SplitListItems(text);
  auto line = lines.begin();
  // A title line is recognised only as the first line. Without an '=' it sets the key title alone,
  // and the value title keeps its default.
  if (line != lines.end() && line->starts_with(';')) {
    const std::string_view titles = std::string_view(*line).substr(1);
    const std::size_t equals = titles.find('=');
    form.keyTitle = titles.substr(0, equals);
    if (equals != std::string_view::npos) form.valueTitle = titles.substr(equals + 1);
    ++line;
  }
  for (; line != lines.end(); ++line) {
    // Only truly empty lines are skipped. Keys are not trimmed, and a line without '=' becomes a
    // key with an empty value.
    if (line->empty()) continue;
    const std::string_view whole = *line;
    const std::size_t equals = whole.find('=');
    ItemRow row;
    row.key = whole.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : whole.substr(equals + 1);
    ReadCellMarker(row, TrimControl(value));
    form.rows.push_back(std::move(row));
  }
  return form;
}

std::string FormatItemForm(const ItemForm& form) {
  std::string text;
  // Only row.value is written, so a type marker or the choices read by ParseItemForm do not come
  // back out.
  for (const ItemRow& row : form.rows) text.append(row.key).append("=").append(row.value).append("\r\n");
  return text;
}

std::string FormatFontChoice(const FontChoice& font) {
  std::string styles;
  if (font.bold) styles += msg::kFontStyleBold;
  if (font.italic) styles += msg::kFontStyleItalic;
  if (font.underline) styles += msg::kFontStyleUnderline;
  std::string field = font.face;
  if (!styles.empty()) field.append("|").append(styles);
  // The size field is written only when it is positive. "||" keeps an empty style slot, as in
  // "face||12", so the size stays in the third field.
  if (font.size > 0) {
    field += styles.empty() ? "||" : "|";
    field += std::to_string(font.size);
  }
  return field;
}

std::vector<FileFilter> ParseFilterPairs(std::string_view text) {
  std::vector<FileFilter> filters;
  const std::vector<std::string_view> pieces = SplitAtChar(text, '|');
  // Pieces are read two at a time. An odd last piece serves as both description and pattern.
  for (std::size_t i = 0; i < pieces.size(); i += 2) {
    const std::string_view description = pieces[i];
    const std::string_view pattern = i + 1 < pieces.size() ? pieces[i + 1] : description;
    // A pair with both parts empty, such as one made by a trailing "||", is skipped.
    if (description.empty() && pattern.empty()) continue;
    filters.push_back({std::string(description), std::string(pattern)});
  }
  return filters;
}

std::vector<FileFilter> FileFiltersOf(std::string_view filter_or_extension) {
  // More than one piece means at least one '|' was found at a character start.
  if (SplitAtChar(filter_or_extension, '|').size() > 1) return ParseFilterPairs(filter_or_extension);
  std::string_view extension = filter_or_extension;
  if (extension.starts_with('.')) extension.remove_prefix(1);
  // The bare extension is formatted into kExtensionFileFilter, and the result is parsed as
  // description and pattern pairs.
  return ParseFilterPairs(Format(msg::kExtensionFileFilter, extension, extension, extension));
}

std::string DefaultExtensionOf(const std::vector<FileFilter>& filters) {
  if (filters.empty()) return {};
  std::string_view pattern = filters.front().pattern;
  // Only the first pattern before ';' is considered: "*.txt;*.log" gives "txt", and "*.*" leaves
  // "*", which the wildcard test turns into no extension.
  pattern = pattern.substr(0, pattern.find(';'));
  if (pattern.starts_with('*')) pattern.remove_prefix(1);
  if (pattern.starts_with('.')) pattern.remove_prefix(1);
  if (pattern.find_first_of("*?") != std::string_view::npos) return {};
  return std::string(pattern);
}

}  // namespace sora
