// Tree paths: a tree part's nodes named by the texts from the root, and the path commands.
#include "gui/parts/tree_paths.hpp"

#include <algorithm>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

std::vector<std::string> TreePathIndex(const std::vector<TreeNodeInfo>& nodes) {
  std::vector<std::string> paths;
  paths.reserve(nodes.size());
  // The path of the nearest node at each depth above the current one.
  std::vector<std::string> ancestors;
  for (const TreeNodeInfo& node : nodes) {
    const auto depth = static_cast<std::size_t>(node.depth < 0 ? 0 : node.depth);
    ancestors.resize(depth);
    std::string path = depth == 0 ? node.text : ancestors.back() + "\\" + node.text;
    ancestors.push_back(path);
    paths.push_back(std::move(path));
  }
  return paths;
}

std::string TreeNodePath(const std::vector<TreeNodeInfo>& nodes, int index) {
  if (index < 0 || index >= static_cast<int>(nodes.size())) return {};
  return TreePathIndex(nodes)[static_cast<std::size_t>(index)];
}

int FindTreePath(const std::vector<TreeNodeInfo>& nodes, const std::string& path) {
  const std::vector<std::string> paths = TreePathIndex(nodes);
  const auto found = std::find(paths.begin(), paths.end(), path);
  return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
}

namespace {

// One trailing "\" is not part of a path (a trail byte 0x5C is).
std::string WithoutTrailingSeparator(std::string path) {
  if (path.empty() || path.back() != '\\') return path;
  std::size_t last = 0;
  for (std::size_t i = 0; i < path.size(); i += CharLengthAt(path, i)) last = i;
  if (last == path.size() - 1) path.pop_back();
  return path;
}

// The tree part named by the argument as written.
PartWidget& TreeArgument(TfrmSora& form, const std::string& raw) {
  const std::string name = UnquoteName(raw);
  const THashNode* word = form.Base().Words.FindScoped(name);
  if (word == nullptr) word = form.Base().Words.FindScoped(EvalText(form, raw));
  if (word == nullptr) RaiseScriptError(form.Base(), msg::kWordNotCreated, name);
  TObjNode* node = RecordOf(form, *word);
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(form.Base(), msg::kNotAPart, word->Name);
  if (node->ControlKind() != WidgetKind::Tree) RaiseScriptError(form.Base(), msg::kPartNotOfKind, node->Name, "ツリー"_sj);
  return *node->Control;
}

// Every descendant of a node, and the node, in tree order.
std::vector<int> Subtree(const std::vector<TreeNodeInfo>& nodes, int index) {
  std::vector<int> members{index};
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < nodes.size(); ++i) {
    if (nodes[i].depth <= nodes[static_cast<std::size_t>(index)].depth) break;
    members.push_back(static_cast<int>(i));
  }
  return members;
}

// ツリーアイテム追加: tree, text of paths.
void cmd_add_items(TfrmSora& form) {
  const std::string text = PopArg(form);
  PartWidget& tree = TreeArgument(form, PopRaw(form));
  AddTreePaths(form, tree, text);
}

// ツリーアイテム削除: tree, path.
void cmd_delete_item(TfrmSora& form) {
  const std::string path = WithoutTrailingSeparator(PopArg(form));
  PartWidget& tree = TreeArgument(form, PopRaw(form));
  const int index = FindTreePath(tree.TreeNodes(), path);
  if (index >= 0) tree.RemoveTreeNode(index);
}

// Expands or collapses the node of a path with its descendants; an empty
// path means every top-level node (collapsing then touches only that level).
void SetExpanded(TfrmSora& form, bool expanded) {
  const std::string path = WithoutTrailingSeparator(PopArg(form));
  PartWidget& tree = TreeArgument(form, PopRaw(form));
  const std::vector<TreeNodeInfo> nodes = tree.TreeNodes();
  if (path.empty()) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (expanded || nodes[i].depth == 0) tree.SetTreeNodeExpanded(static_cast<int>(i), expanded);
    return;
  }
  const int index = FindTreePath(nodes, path);
  if (index < 0) return;
  for (const int member : Subtree(nodes, index)) tree.SetTreeNodeExpanded(member, expanded);
}

void cmd_expand(TfrmSora& form) { SetExpanded(form, true); }
void cmd_collapse(TfrmSora& form) { SetExpanded(form, false); }

}  // namespace

void AddTreePaths(TfrmSora& form, PartWidget& tree, std::string_view text) {
  // The index is built once and kept in step with the nodes added (a new
  // node's path goes in at the node's own position in tree order).
  std::vector<std::string> index = TreePathIndex(tree.TreeNodes());
  for (const std::string& line : SplitLines(text, false)) {
    int parent = -1;
    std::string path;
    for (const std::string& component : SplitBackslashPath(line)) {
      path = path.empty() && parent < 0 ? component : path + "\\" + component;
      const auto found = std::find(index.begin(), index.end(), path);
      if (found != index.end()) {
        parent = static_cast<int>(found - index.begin());
        continue;
      }
      parent = tree.AddTreeNode(parent, component);
      if (parent < 0) break;
      index.insert(index.begin() + parent, path);
    }
    if (form.Base().StopRequest) return;
  }
}

namespace {
const CommandDef kRows[] = {
    {"ツリーアイテム追加"_sj, "?に,?の"_sj, CmdId::AddTreeItem, cmd_add_items},
    {"ツリーアイテム削除"_sj, "?の,?を"_sj, CmdId::DeleteTreeItem, cmd_delete_item},
    {"ツリー展開"_sj, "?の,?を"_sj, CmdId::ExpandTree, cmd_expand},
    {"ツリー折りたたむ"_sj, "?の,?を"_sj, CmdId::CollapseTree, cmd_collapse},
};
}  // namespace

extern const CommandFamily kTreePathFamily;
const CommandFamily kTreePathFamily{"ツリー"_sj, kRows};

}  // namespace sora
