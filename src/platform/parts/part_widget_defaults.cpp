// The in-memory defaults of the controls' less common properties.
#include "platform/part_widget.hpp"

#include <algorithm>

namespace sora {

void PartWidget::ReplaceSelection(std::string_view text) {
  std::string content = Text();
  const auto size = static_cast<int>(content.size());
  const int start = std::clamp(SelectionStart(), 0, size);
  const int length = std::clamp(SelectionLength(), 0, size - start);
  content.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), text);
  SetText(content);
  SetSelectionRange(start + static_cast<int>(text.size()), 0);
}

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
  const auto found = std::lower_bound(selected_items_.begin(), selected_items_.end(), index);
  const bool present = found != selected_items_.end() && *found == index;
  if (selected && !present) selected_items_.insert(found, index);
  if (!selected && present) selected_items_.erase(found);
}

int PartWidget::AddTreeNode(int parent, std::string_view text) {
  const auto count = static_cast<int>(tree_.size());
  if (parent < -1 || parent >= count) return -1;
  // The new node goes after the parent's last descendant.
  const int depth = parent < 0 ? 0 : tree_[static_cast<std::size_t>(parent)].depth + 1;
  int at = parent + 1;
  while (at < count && tree_[static_cast<std::size_t>(at)].depth >= depth) ++at;
  if (parent < 0) at = count;
  tree_.insert(tree_.begin() + at, TreeNodeInfo{std::string(text), depth, false});
  if (tree_selection_ >= at) ++tree_selection_;
  return at;
}

void PartWidget::RemoveTreeNode(int index) {
  const auto count = static_cast<int>(tree_.size());
  if (index < 0 || index >= count) return;
  const int depth = tree_[static_cast<std::size_t>(index)].depth;
  int end = index + 1;
  while (end < count && tree_[static_cast<std::size_t>(end)].depth > depth) ++end;
  tree_.erase(tree_.begin() + index, tree_.begin() + end);
  if (tree_selection_ >= end) tree_selection_ -= end - index;
  else if (tree_selection_ >= index) tree_selection_ = -1;
}

void PartWidget::SetGridCells(std::vector<std::vector<std::string>> rows, std::vector<int> /*column_widths*/,
                              int /*row_height*/) {
  grid_ = std::move(rows);
  if (grid_row_ >= static_cast<int>(grid_.size())) grid_row_ = grid_.size() > 1 ? 1 : 0;
}

}  // namespace sora
