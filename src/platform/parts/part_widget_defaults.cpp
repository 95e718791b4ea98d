// The in-memory defaults of the controls' less common properties.
#include "platform/part_widget.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "platform/platform.hpp"

namespace sora {

// Clamps the selection into the text before replacing it, so an out-of-range selection never
// throws. For example, with text "abcdef", start 2 and length 10, the length becomes 4 and "cdef"
// is replaced. The caret is then left just after the inserted text.
void PartWidget::ReplaceSelection(std::string_view text) {
  std::string content = Text();
  const auto size = static_cast<int>(content.size());
  const int start = std::clamp(SelectionStart(), 0, size);
  const int length = std::clamp(SelectionLength(), 0, size - start);
  content.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), text);
  SetText(content);
  SetSelectionRange(start + static_cast<int>(text.size()), 0);
}

// A single-selection control reports its one selected index, or nothing when Selection() is
// negative. A multiple-selection control reports its own stored list.
std::vector<int> PartWidget::SelectedItems() const {
  if (!multiple_) {
    const int selected = Selection();
    return selected >= 0 ? std::vector<int>{selected} : std::vector<int>{};
  }
  return selected_items_;
}

void PartWidget::SetItemSelected(int index, bool selected) {
  if (!multiple_) {
    if (selected) SetSelection(index);
    else if (Selection() == index) SetSelection(-1);
    return;
  }
  // selected_items_ stays sorted and free of duplicates because every insertion is made at its
  // lower_bound position. Adding 3 to {1, 4} gives {1, 3, 4}, and adding 3 again changes nothing.
  const auto found = std::lower_bound(selected_items_.begin(), selected_items_.end(), index);
  const bool present = found != selected_items_.end() && *found == index;
  if (selected && !present) selected_items_.insert(found, index);
  if (!selected && present) selected_items_.erase(found);
}

// The tree is a flat pre-order list in which each node records its depth, and a node's descendants
// are the deeper entries that follow it. A parent of -1 adds a top-level node. Any other
// out-of-range parent returns -1.
int PartWidget::AddTreeNode(int parent, std::string_view text) {
  const auto count = static_cast<int>(tree_.size());
  if (parent < -1 || parent >= count) return -1;
  // The new node goes after the parent's last descendant.
  const int depth = parent < 0 ? 0 : tree_[static_cast<std::size_t>(parent)].depth + 1;
  // With nodes A(0), B(1), C(0) and parent 0, the new depth is 1. The scan passes B and stops at
  // C, so the node goes in at index 2.
  int at = parent + 1;
  while (at < count && tree_[static_cast<std::size_t>(at)].depth >= depth) ++at;
  // A top-level node always goes at the very end of the list.
  if (parent < 0) at = count;
  tree_.insert(tree_.begin() + at, TreeNodeInfo{std::string(text), depth, false});
  // The selection index moves with the node it pointed at when an entry is inserted at or before
  // it.
  if (tree_selection_ >= at) ++tree_selection_;
  return at;
}

// Removes the node together with every deeper node that follows it, that is, its whole subtree.
void PartWidget::RemoveTreeNode(int index) {
  const auto count = static_cast<int>(tree_.size());
  if (index < 0 || index >= count) return;
  const int depth = tree_[static_cast<std::size_t>(index)].depth;
  int end = index + 1;
  while (end < count && tree_[static_cast<std::size_t>(end)].depth > depth) ++end;
  tree_.erase(tree_.begin() + index, tree_.begin() + end);
  // A selection after the removed range shifts back by the number of entries removed. Removing
  // indices 1 to 3 (end 4) turns a selection of 5 into 2. A selection inside the removed range is
  // cleared to -1.
  if (tree_selection_ >= end) tree_selection_ -= end - index;
  else if (tree_selection_ >= index) tree_selection_ = -1;
}

void PartWidget::SetGridCells(std::vector<std::vector<std::string>> rows, std::vector<int> /*column_widths*/,
                              int /*row_height*/) {
  // Only the cell texts are stored. The column widths and the row height are ignored.
  grid_ = std::move(rows);
  // A current row past the new last row moves to row 1 when there are at least two rows, and to
  // row 0 otherwise.
  if (grid_row_ >= static_cast<int>(grid_.size())) grid_row_ = grid_.size() > 1 ? 1 : 0;
}

namespace {

// A control can take the focus while it and every part it sits on below
// its form is shown and enabled; a form itself while it is shown and
// enabled.  The form a part sits on is not asked: the terminal's main
// window is never shown, yet its parts take the focus.
bool CanTakeFocus(const PartWidget& widget) {
  for (const PartWidget* up = &widget; up != nullptr; up = up->Parent()) {
    // The widget itself is checked even when it is a form. The walk stops only at the first form
    // above it.
    if (up != &widget && up->Kind() == WidgetKind::Form) break;
    if (!up->Visible() || !up->Enabled()) return false;
  }
  return true;
}

// The byte offset of the end of the Shift-JIS character run that fits in
// offset (an offset inside a double-byte character moves to its start).
int CharacterBoundary(std::string_view text, int offset) {
  int at = 0;
  while (at < offset && at < static_cast<int>(text.size())) {
    // The offset advances by whole characters. If a double-byte character occupies bytes 2 and 3,
    // an offset of 3 gives 2.
    const int next = at + static_cast<int>(CharLengthAt(text, static_cast<std::size_t>(at)));
    if (next > offset) break;
    at = next;
  }
  return at;
}

// A local file a browser may show: a path, or a file:// URL.
std::optional<std::string> LocalDocument(std::string_view url) {
  if (url.starts_with("file://")) url.remove_prefix(7);
  if (url.empty() || url.find("://") != std::string_view::npos) return std::nullopt;
  std::ifstream file(ToNativePath(url), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Labels, images, splitters and menus are drawn on their parent's window:
// they can neither take the focus nor be given a shape.
bool HasOwnWindow(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Label: case WidgetKind::Image: case WidgetKind::Splitter: case WidgetKind::Menu:
    case WidgetKind::Popup:
      return false;
    default:
      return true;
  }
}

bool PartWidget::TakeFocus() {
  // Taking the focus only sets the flag. The call fails for kinds drawn on their parent and for
  // controls hidden or disabled anywhere up to their form.
  if (!HasOwnWindow(Kind()) || !CanTakeFocus(*this)) return false;
  focused_ = true;
  return true;
}

bool PartWidget::SetCornerRadius(int radius) {
  if (!HasOwnWindow(Kind())) return false;
  // A negative radius is stored as 0.
  corner_radius_ = std::max(radius, 0);
  return true;
}

void PartWidget::PerformEdit(EditAction action, ClipboardService& clipboard) {
  std::string text = Text();
  const auto size = static_cast<int>(text.size());
  // Both ends of the selection are snapped back to character boundaries, so a cut or a copy never
  // splits a double-byte character.
  const int start = CharacterBoundary(text, std::clamp(SelectionStart(), 0, size));
  const int end = CharacterBoundary(text, std::clamp(start + SelectionLength(), start, size));
  const std::string selected = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  switch (action) {
    case EditAction::SelectAll: return SetSelectionRange(0, size);
    case EditAction::Copy:
      if (!selected.empty()) clipboard.SetText(selected);
      return;
    // There is a single level of undo. Swapping the before and after texts makes a second Undo
    // redo the edit. The caret moves to the selection start that was saved at the time of the
    // swapped edit.
    case EditAction::Undo: {
      // Undo after a change made some other way has nothing to undo.
      if (!undo_valid_ || text != undo_after_) return;
      std::swap(undo_before_, undo_after_);
      const int caret = undo_selection_;
      undo_selection_ = SelectionStart();
      SetText(undo_after_);
      SetSelectionRange(std::min(caret, static_cast<int>(undo_after_.size())), 0);
      return;
    }
    case EditAction::Cut:
    case EditAction::Clear:
    case EditAction::Paste: {
      // Read-only controls ignore Cut, Clear and Paste, while Copy still works.
      if (!Editable()) return;
      const std::string inserted = action == EditAction::Paste ? clipboard.Text() : std::string();
      // An edit that would change nothing keeps the previous undo record.
      if (selected.empty() && inserted.empty()) return;
      if (action == EditAction::Cut) clipboard.SetText(selected);
      undo_before_ = text;
      undo_selection_ = start;
      text.replace(static_cast<std::size_t>(start), selected.size(), inserted);
      SetText(text);
      SetSelectionRange(start + static_cast<int>(inserted.size()), 0);
      // The text is read back from the control, so the comparisons in Undo and CanUndo match what
      // the control really holds.
      undo_after_ = Text();
      undo_valid_ = true;
      return;
    }
  }
}

bool PartWidget::CanUndo() const { return undo_valid_ && Text() == undo_after_; }

// The result is never below 1, and a zero text height counts as 1. A height of 100 with a text
// height of 13 gives 7 lines.
int PartWidget::VisibleLines() const { return std::max(1, Bounds().height / std::max(1, TextHeight("A"))); }

void PartWidget::Navigate(std::string_view url) {
  url_ = url;
  // Navigating from the middle of the history discards the forward entries.
  if (history_at_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<std::size_t>(history_at_ + 1));
  history_.emplace_back(url);
  history_at_ = static_cast<int>(history_.size()) - 1;
  // A URL that is not a local file leaves no document. Resetting document_open_ makes the next
  // WriteDocument start afresh.
  document_ = LocalDocument(url);
  document_open_ = false;
}

bool PartWidget::GoBack() {
  if (history_at_ <= 0) return false;
  // Moving back or forward reloads the document from disk and leaves the history itself unchanged.
  url_ = history_[static_cast<std::size_t>(--history_at_)];
  document_ = LocalDocument(url_);
  document_open_ = false;
  return true;
}

bool PartWidget::GoForward() {
  if (history_at_ + 1 >= static_cast<int>(history_.size())) return false;
  url_ = history_[static_cast<std::size_t>(++history_at_)];
  document_ = LocalDocument(url_);
  document_open_ = false;
  return true;
}

std::optional<std::string> PartWidget::DocumentHtml() const { return document_; }

bool PartWidget::WriteDocument(std::string_view html) {
  // The first write after a navigation replaces the document with an empty one, and later writes
  // append to it. Writing "a" and then "b" gives "ab".
  if (!document_open_) document_.emplace();
  document_->append(html);
  document_open_ = true;
  return true;
}

void PartWidget::RemoveTab(int index) {
  std::vector<std::string> items = Items();
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  items.erase(items.begin() + index);
  const int selected = Selection();
  SetItems(std::move(items));
  // A selection at or after the removed tab shifts back by one, except that selection 0 stays.
  // With selection 2, removing tab 1 selects tab 1.
  if (selected >= index && selected > 0) SetSelection(selected - 1);
}

void PartWidget::SetSelectionStyle(const WidgetFont& font) {
  const int start = SelectionStart();
  const int length = SelectionLength();
  if (length <= 0) return;
  const int end = start + length;
  // Runs under the selection are cut back; the new run replaces them.
  std::vector<TextStyleRun> runs;
  for (const TextStyleRun& run : style_runs_) {
    const int run_end = run.start + run.length;
    // Runs entirely outside the selection are kept as they are.
    if (run_end <= start || run.start >= end) {
      runs.push_back(run);
      continue;
    }
    // A run that overlaps the selection keeps only its parts outside it. The run [0,10) styled
    // over [3,5) becomes [0,3), the new [3,5) and [5,10).
    if (run.start < start) runs.push_back(TextStyleRun{run.start, start - run.start, run.font});
    if (run_end > end) runs.push_back(TextStyleRun{end, run_end - end, run.font});
  }
  runs.push_back(TextStyleRun{start, length, font});
  // The runs are re-sorted by start because the new run was appended last.
  std::sort(runs.begin(), runs.end(), [](const TextStyleRun& a, const TextStyleRun& b) { return a.start < b.start; });
  style_runs_ = std::move(runs);
}

}  // namespace sora
