// Tree paths: a tree part's nodes named by the texts from the root, and the path commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/part_widget.hpp"

namespace sora {

class TfrmSora;

// The paths of every node, in tree order (parallel to the nodes): the texts
// of the node and its ancestors, root first, joined with "\".
std::vector<std::string> TreePathIndex(const std::vector<TreeNodeInfo>& nodes);

// The path of one node ("" for -1 or an index out of range).
std::string TreeNodePath(const std::vector<TreeNodeInfo>& nodes, int index);

// The index of the node whose path is path, or -1.
int FindTreePath(const std::vector<TreeNodeInfo>& nodes, const std::string& path);

// Adds the paths, one per line: walking down from the root, a component
// whose path is already in the tree is reused, any other is added as the
// last child of the previous one.  Stops early when the program stops.
void AddTreePaths(TfrmSora& form, PartWidget& tree, std::string_view text);

}  // namespace sora
