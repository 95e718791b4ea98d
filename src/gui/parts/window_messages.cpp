// Window messages sent to parts: each known message number is carried out with the control's own operations.
#include "gui/parts/window_messages.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/sjis.hpp"
#include "platform/platform.hpp"

namespace sora {

namespace {

// Handlers answer this when an index is out of range or the argument is unusable. It is kept apart
// from 0, which handlers answer when the control's kind does not take the message.
constexpr std::int64_t kError = -1;  // LB_ERR and CB_ERR

// Holds one call's values only while its handler runs, by reference, so changes to l reach the
// caller's variable. w is the first message value, read as an index, a line, an offset, a buffer
// size or packed scroll words. l is the second value, either a number or a variable's text.
struct Message {
  PartWidget& control;
  ClipboardService& clipboard;
  std::int64_t w;
  MessageArgument& l;

  // The string a message reads: the variable's text, or none for a plain
  // number (0, the null pointer, is the empty string; any other number
  // would be an address, which is refused).
  std::optional<std::string> Argument() const {
    // A variable's text is used before its number.
    if (l.text) return *l.text;
    if (l.number == 0) return std::string();
    return std::nullopt;
  }
  // Fills the variable given as the third value; the answer is the length.
  std::int64_t Fill(std::string value) const {
    // With no variable to fill, the answer is 0 and nothing is written. Otherwise the answer is
    // the stored byte length, with no terminating zero counted.
    if (!l.text) return 0;
    *l.text = std::move(value);
    return static_cast<std::int64_t>(l.text->size());
  }
};

// These four kinds take the edit and read-only messages; any other kind answers 0 to them.
bool IsEditKind(WidgetKind kind) {
  return kind == WidgetKind::Editor || kind == WidgetKind::Memo || kind == WidgetKind::TEditor ||
         kind == WidgetKind::RichEditor;
}

// Byte offsets of the starts of the lines of an edit text (CR LF breaks).
std::vector<int> LineStarts(std::string_view text) {
  std::vector<int> starts{0};
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(static_cast<int>(i + 2));
  return starts;
}

int LineOfOffset(const std::vector<int>& starts, int offset) {
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

int LineLength(std::string_view text, const std::vector<int>& starts, int line) {
  const int start = starts[static_cast<std::size_t>(line)];
  const int end = line + 1 < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(line) + 1] - 2
                                                              : static_cast<int>(text.size());
  return end - start;
}

// The line a "-1 means the caret's" argument names.
int LineArgument(const Message& m, const std::vector<int>& starts) {
  // w is capped at one past the last line rather than at the last line, so LineIndex can still
  // tell that it is out of range and answer kError. A negative w takes the caret's line.
  if (m.w >= 0) return static_cast<int>(std::min<std::int64_t>(m.w, static_cast<std::int64_t>(starts.size())));
  return LineOfOffset(starts, m.control.SelectionStart());
}

// ASCII letters compare without case, as the list box's search does.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Texts of different byte lengths never match. Steps go by the character length in a, and
  // two-byte characters are compared byte for byte, so a trail byte in the ASCII letter range is
  // never case-folded.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i += CharLengthAt(a, i)) {
    const std::size_t length = CharLengthAt(a, i);
    if (length == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
      continue;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// --- Any part: the text ----------------------------------------------------

std::int64_t SetText(Message& m) {
  // The answer is 1 when the text was set, and 0 when l is a non-zero number.
  const std::optional<std::string> text = m.Argument();
  if (!text) return 0;
  m.control.SetText(*text);
  return 1;
}
std::int64_t GetText(Message& m) {
  // w is the buffer size; with w of 0 or less there is no room even for the terminator. Example:
  // text "aあ" (1+2 bytes) with w=3 leaves room for 2 bytes; 'a' fits, and 'あ' would reach 3 > 2,
  // so only "a" is filled and the answer is 1.
  if (m.w <= 0) return 0;
  std::string text = m.control.Text();
  // The buffer holds w bytes with the terminating zero; a double-byte
  // character that does not fit is left out whole.
  std::size_t keep = 0;
  while (keep < text.size() && static_cast<std::int64_t>(keep + CharLengthAt(text, keep)) <= m.w - 1)
    keep += CharLengthAt(text, keep);
  text.resize(keep);
  return m.Fill(std::move(text));
}
// The length is in bytes, so a two-byte character counts 2.
std::int64_t GetTextLength(Message& m) { return static_cast<std::int64_t>(m.control.Text().size()); }

// --- Edit boxes ------------------------------------------------------------

template <EditAction action>
std::int64_t Edit(Message& m) {
  // Only Undo answers non-zero: 1 when something could be undone. That state is read before
  // PerformEdit because the undo itself changes it.
  if (!IsEditKind(m.control.Kind())) return 0;
  const bool could_undo = m.control.CanUndo();
  m.control.PerformEdit(action, m.clipboard);
  return action == EditAction::Undo ? (could_undo ? 1 : 0) : 0;
}
std::int64_t GetSelection(Message& m) {
  // Start goes in the low 16 bits and end in the high 16, each capped at 0xFFFF. Example: start 3
  // with length 2 gives 3 | (5 << 16) = 0x50003.
  const std::int64_t start = m.control.SelectionStart();
  const std::int64_t end = start + m.control.SelectionLength();
  return (std::min<std::int64_t>(start, 0xFFFF)) | (std::min<std::int64_t>(end, 0xFFFF) << 16);
}
std::int64_t SetSelection(Message& m) {
  const auto size = static_cast<std::int64_t>(m.control.Text().size());
  // Otherwise both ends are clamped to the text size, a negative l means the end of the text, and
  // reversed ends are swapped. Example with size 10, w=8 and l=2: the selection starts at 2 with
  // length 6.
  if (m.w < 0) {  // -1: nothing selected, the caret stays
    m.control.SetSelectionRange(m.control.SelectionStart(), 0);
    return 1;
  }
  std::int64_t start = std::min(m.w, size);
  std::int64_t end = m.l.number < 0 ? size : std::min(m.l.number, size);
  if (end < start) std::swap(start, end);
  m.control.SetSelectionRange(static_cast<int>(start), static_cast<int>(end - start));
  return 1;
}
std::int64_t ReplaceSelection(Message& m) {
  // The answer is always 0, whether the replacement happened or not.
  const std::optional<std::string> text = m.Argument();
  if (!IsEditKind(m.control.Kind()) || !text) return 0;
  m.control.ReplaceSelection(*text);
  return 0;
}
std::int64_t LineCount(Message& m) { return static_cast<std::int64_t>(LineStarts(m.control.Text()).size()); }
std::int64_t LineIndex(Message& m) {
  const std::vector<int> starts = LineStarts(m.control.Text());
  const int line = LineArgument(m, starts);
  // kError when w names a line past the last one, which LineArgument's cap makes possible.
  return line < static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(line)] : kError;
}
std::int64_t LineLengthAt(Message& m) {
  const std::string text = m.control.Text();
  const std::vector<int> starts = LineStarts(text);
  // Here w is a byte offset, not a line number. The answer is the length of the line holding it,
  // with a negative w taking the caret's offset.
  const int offset = m.w < 0 ? m.control.SelectionStart() : static_cast<int>(std::min<std::int64_t>(m.w, static_cast<std::int64_t>(text.size())));
  return LineLength(text, starts, LineOfOffset(starts, offset));
}
std::int64_t GetLine(Message& m) {
  const std::string text = m.control.Text();
  const std::vector<int> starts = LineStarts(text);
  // A w out of range answers 0 and leaves the variable untouched. The filled line excludes its CR
  // LF, and the answer is its byte length.
  if (m.w < 0 || m.w >= static_cast<std::int64_t>(starts.size())) return 0;
  const int line = static_cast<int>(m.w);
  return m.Fill(text.substr(static_cast<std::size_t>(starts[static_cast<std::size_t>(line)]),
                            static_cast<std::size_t>(LineLength(text, starts, line))));
}
std::int64_t CanUndo(Message& m) { return IsEditKind(m.control.Kind()) && m.control.CanUndo() ? 1 : 0; }
std::int64_t LineFromChar(Message& m) {
  const std::string text = m.control.Text();
  const int offset = m.w < 0 ? m.control.SelectionStart() : static_cast<int>(std::min<std::int64_t>(m.w, static_cast<std::int64_t>(text.size())));
  return LineOfOffset(LineStarts(text), offset);
}
std::int64_t FirstVisibleLine(Message& m) { return m.control.TopLine(); }
std::int64_t SetReadOnly(Message& m) {
  if (!IsEditKind(m.control.Kind())) return 0;
  // Any non-zero w makes the box read-only; the answer is 1 for every edit kind.
  m.control.SetEditable(m.w == 0);
  return 1;
}

// --- Scrolling (edit boxes and lists) ----------------------------------------

int LineTotal(const PartWidget& control) {
  // Lists are counted by items, and every other kind by the lines of its text.
  if (control.Kind() == WidgetKind::List) return static_cast<int>(control.Items().size());
  return static_cast<int>(LineStarts(control.Text()).size());
}
void ScrollTo(PartWidget& control, std::int64_t line) {
  // The top line is clamped to 0..last, and last is at least 0, so an empty control scrolls to 0.
  // The same clamp turns SB_BOTTOM's total into the last line.
  const int last = std::max(0, LineTotal(control) - 1);
  control.SetTopLine(static_cast<int>(std::clamp<std::int64_t>(line, 0, last)));
}
std::int64_t LineScroll(Message& m) {
  // l is a relative line count, and a negative count scrolls up.
  ScrollTo(m.control, m.control.TopLine() + m.l.number);
  return 1;
}
std::int64_t ScrollCaret(Message& m) {
  const int line = LineOfOffset(LineStarts(m.control.Text()), m.control.SelectionStart());
  const int top = m.control.TopLine();
  const int shown = m.control.VisibleLines();
  if (line < top) ScrollTo(m.control, line);
  else if (line >= top + shown) ScrollTo(m.control, line - shown + 1);
  return 1;
}
std::int64_t VerticalScroll(Message& m) {
  const int top = m.control.TopLine();
  const int page = m.control.VisibleLines();
  // The low word of w is the scroll code; for the thumb codes 4 and 5 the high word is the
  // position.
  switch (m.w & 0xFFFF) {
    case 0: ScrollTo(m.control, top - 1); break;          // SB_LINEUP
    case 1: ScrollTo(m.control, top + 1); break;          // SB_LINEDOWN
    case 2: ScrollTo(m.control, top - page); break;       // SB_PAGEUP
    case 3: ScrollTo(m.control, top + page); break;       // SB_PAGEDOWN
    case 4: case 5: ScrollTo(m.control, (m.w >> 16) & 0xFFFF); break;  // the thumb's position
    case 6: ScrollTo(m.control, 0); break;                // SB_TOP
    case 7: ScrollTo(m.control, LineTotal(m.control)); break;  // SB_BOTTOM
    default: break;                                       // SB_ENDSCROLL
  }
  // VerticalScroll answers 0 for every code.
  return 0;
}

// --- Lists and combo boxes -----------------------------------------------------

bool IsItemKind(WidgetKind kind) { return kind == WidgetKind::List || kind == WidgetKind::Combo; }

std::int64_t AddItem(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const std::optional<std::string> text = m.Argument();
  if (!text) return kError;
  std::vector<std::string> items = m.control.Items();
  const std::string& item = *text;
  // A sorted control inserts after any equal items, found by plain byte comparison. An unsorted
  // one appends.
  auto at = m.control.Sorted() ? std::upper_bound(items.begin(), items.end(), item) : items.end();
  const auto index = at - items.begin();
  items.insert(at, item);
  const int selected = m.control.Selection();
  m.control.SetItems(std::move(items));
  // The selection index shifts so the same item stays selected. Example: items {a, c} with c
  // selected at 1; adding b goes in at 1, so the selection moves to 2.
  m.control.SetSelection(selected >= index ? selected + 1 : selected);
  return index;
}
std::int64_t InsertItem(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const std::optional<std::string> text = m.Argument();
  std::vector<std::string> items = m.control.Items();
  const auto count = static_cast<std::int64_t>(items.size());
  // A negative w appends, w equal to the count also appends, and a w past the count answers kError
  // without inserting.
  if (!text || m.w > count) return kError;
  const std::int64_t index = m.w < 0 ? count : m.w;
  items.insert(items.begin() + index, *text);
  const int selected = m.control.Selection();
  m.control.SetItems(std::move(items));
  m.control.SetSelection(selected >= index ? selected + 1 : selected);
  return index;
}
std::int64_t DeleteItem(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  std::vector<std::string> items = m.control.Items();
  if (m.w < 0 || m.w >= static_cast<std::int64_t>(items.size())) return kError;
  items.erase(items.begin() + m.w);
  const int selected = m.control.Selection();
  const auto remaining = static_cast<std::int64_t>(items.size());
  m.control.SetItems(std::move(items));
  // Deleting the selected item clears the selection, and a later selection moves down by one. The
  // answer is the number of items left.
  m.control.SetSelection(selected == m.w ? -1 : selected > m.w ? selected - 1 : selected);
  return remaining;
}
std::int64_t ClearItems(Message& m) {
  // The answer is 0 whether or not the control takes items.
  if (IsItemKind(m.control.Kind())) m.control.SetItems({});
  return 0;
}
std::int64_t SelectItem(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const auto count = static_cast<std::int64_t>(m.control.Items().size());
  // An index out of range clears the selection and also answers kError.
  if (m.w < 0 || m.w >= count) {
    m.control.SetSelection(-1);
    return kError;
  }
  m.control.SetSelection(static_cast<int>(m.w));
  return m.w;
}
std::int64_t SelectedItem(Message& m) { return IsItemKind(m.control.Kind()) ? m.control.Selection() : 0; }
std::int64_t ItemText(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const std::vector<std::string> items = m.control.Items();
  if (m.w < 0 || m.w >= static_cast<std::int64_t>(items.size())) return kError;
  return m.Fill(items[static_cast<std::size_t>(m.w)]);
}
std::int64_t ItemTextLength(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const std::vector<std::string> items = m.control.Items();
  if (m.w < 0 || m.w >= static_cast<std::int64_t>(items.size())) return kError;
  return static_cast<std::int64_t>(items[static_cast<std::size_t>(m.w)].size());
}
std::int64_t ItemCount(Message& m) {
  return IsItemKind(m.control.Kind()) ? static_cast<std::int64_t>(m.control.Items().size()) : 0;
}
// Searches from the item after w (-1: from the start) round to w itself.
template <bool exact>
std::int64_t FindItem(Message& m) {
  if (!IsItemKind(m.control.Kind())) return 0;
  const std::vector<std::string> items = m.control.Items();
  const auto count = static_cast<std::int64_t>(items.size());
  const std::optional<std::string> argument = m.Argument();
  if (!argument) return kError;
  const std::string& wanted = *argument;
  // The search starts after w and wraps round to w itself. Example: with 4 items and w=2 the order
  // is 3, 0, 1, 2. In the prefix search an item shorter than the wanted text never matches,
  // because SameIgnoringCase needs equal lengths.
  const std::int64_t first = m.w < 0 || m.w >= count ? 0 : m.w + 1;
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t index = (first + k) % count;
    const std::string& item = items[static_cast<std::size_t>(index)];
    const std::string_view compared = exact ? std::string_view(item) : std::string_view(item).substr(0, wanted.size());
    if (SameIgnoringCase(compared, wanted)) return index;
  }
  return kError;
}
// Only a list has a top index; a combo answers 0.
std::int64_t TopIndex(Message& m) { return m.control.Kind() == WidgetKind::List ? m.control.TopLine() : 0; }
std::int64_t SetTopIndex(Message& m) {
  if (m.control.Kind() != WidgetKind::List) return 0;
  if (m.w < 0 || m.w >= static_cast<std::int64_t>(m.control.Items().size())) return kError;
  m.control.SetTopLine(static_cast<int>(m.w));
  return 0;
}

// Pairs a message number with the function that carries it out.
struct MessageRow {
  std::uint32_t number;
  std::int64_t (*handler)(Message&);
};

// The messages by number (WM_, EM_, LB_ and CB_ numbering).
constexpr MessageRow kMessages[] = {
    {0x000C, SetText},                        // WM_SETTEXT
    {0x000D, GetText},                        // WM_GETTEXT
    {0x000E, GetTextLength},                  // WM_GETTEXTLENGTH
    {0x0115, VerticalScroll},                 // WM_VSCROLL
    {0x0300, Edit<EditAction::Cut>},          // WM_CUT
    {0x0301, Edit<EditAction::Copy>},         // WM_COPY
    {0x0302, Edit<EditAction::Paste>},        // WM_PASTE
    {0x0303, Edit<EditAction::Clear>},        // WM_CLEAR
    {0x0304, Edit<EditAction::Undo>},         // WM_UNDO
    {0x00B0, GetSelection},                   // EM_GETSEL
    {0x00B1, SetSelection},                   // EM_SETSEL
    {0x00B6, LineScroll},                     // EM_LINESCROLL
    {0x00B7, ScrollCaret},                    // EM_SCROLLCARET
    {0x00BA, LineCount},                      // EM_GETLINECOUNT
    {0x00BB, LineIndex},                      // EM_LINEINDEX
    {0x00C1, LineLengthAt},                   // EM_LINELENGTH
    {0x00C2, ReplaceSelection},               // EM_REPLACESEL
    {0x00C4, GetLine},                        // EM_GETLINE
    {0x00C6, CanUndo},                        // EM_CANUNDO
    {0x00C7, Edit<EditAction::Undo>},         // EM_UNDO
    {0x00C9, LineFromChar},                   // EM_LINEFROMCHAR
    {0x00CE, FirstVisibleLine},               // EM_GETFIRSTVISIBLELINE
    {0x00CF, SetReadOnly},                    // EM_SETREADONLY
    {0x0180, AddItem},                        // LB_ADDSTRING
    {0x0181, InsertItem},                     // LB_INSERTSTRING
    {0x0182, DeleteItem},                     // LB_DELETESTRING
    {0x0184, ClearItems},                     // LB_RESETCONTENT
    {0x0186, SelectItem},                     // LB_SETCURSEL
    {0x0188, SelectedItem},                   // LB_GETCURSEL
    {0x0189, ItemText},                       // LB_GETTEXT
    {0x018A, ItemTextLength},                 // LB_GETTEXTLEN
    {0x018B, ItemCount},                      // LB_GETCOUNT
    {0x018E, TopIndex},                       // LB_GETTOPINDEX
    {0x018F, FindItem<false>},                // LB_FINDSTRING
    {0x0197, SetTopIndex},                    // LB_SETTOPINDEX
    {0x01A2, FindItem<true>},                 // LB_FINDSTRINGEXACT
    {0x0143, AddItem},                        // CB_ADDSTRING
    {0x0144, DeleteItem},                     // CB_DELETESTRING
    {0x0146, ItemCount},                      // CB_GETCOUNT
    {0x0147, SelectedItem},                   // CB_GETCURSEL
    {0x0148, ItemText},                       // CB_GETLBTEXT
    {0x0149, ItemTextLength},                 // CB_GETLBTEXTLEN
    {0x014A, InsertItem},                     // CB_INSERTSTRING
    {0x014B, ClearItems},                     // CB_RESETCONTENT
    {0x014C, FindItem<false>},                // CB_FINDSTRING
    {0x014E, SelectItem},                     // CB_SETCURSEL
    {0x0158, FindItem<true>},                 // CB_FINDSTRINGEXACT
};

}  // namespace

// A linear search over kMessages. An unknown number answers nullopt, so callers can tell it from a
// handler's own answer of 0.
std::optional<std::int64_t> SendWindowMessage(PartWidget& control, ClipboardService& clipboard, std::uint32_t message,
                                              std::int64_t w, MessageArgument& l) {
  for (const MessageRow& row : kMessages) {
    if (row.number != message) continue;
    Message m{control, clipboard, w, l};
    return row.handler(m);
  }
  return std::nullopt;
}

}  // namespace sora
