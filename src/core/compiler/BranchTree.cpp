// The branch tree.
#include "compiler/BranchTree.h"

#include "sheet/SplitText.h"

namespace vornlet {

TextTree BranchTree;

namespace {

bool HasNumber(const std::string& text, const std::string& number) {
    if (text.find('*') == std::string::npos)
        return false;
    const TextItems parts(text, '*', 1);
    return parts.Size() > 0 && parts[0] == number;
}

}  // namespace

void TextTree::Clear(std::string rootText) {
    nodes_.clear();
    nodes_.push_back(Node{std::move(rootText), {}});
}

int TextTree::AddChild(int parent, std::string text) {
    const int node = NodeCount();
    nodes_.push_back(Node{std::move(text), {}});
    VORNLET_INVARIANT(parent >= 0 && parent < node);
    nodes_[static_cast<size_t>(parent)].children.push_back(node);
    return node;
}

int TextTree::FindNumber(int number) const {
    const std::string wanted = std::to_string(number);
    // Numbers are unique in a branch tree and are given in the order the nodes are made, so
    // node number + 1 is the one unless the tree was built otherwise.
    const long long likely = static_cast<long long>(number) + 1;
    if (likely > 0 && likely < NodeCount() &&
        HasNumber(nodes_[static_cast<size_t>(likely)].text, wanted)) {
        return static_cast<int>(likely);
    }
    std::vector<int> stack{kRoot};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node != kRoot && HasNumber(nodes_[static_cast<size_t>(node)].text, wanted))
            return node;
        const auto& children = nodes_[static_cast<size_t>(node)].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return -1;
}

std::vector<std::string> TextTree::Outline() const {
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> stack;
    const auto& top = nodes_[kRoot].children;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                        nodes_[static_cast<size_t>(node)].text);
        const auto& children = nodes_[static_cast<size_t>(node)].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.emplace_back(*it, depth + 1);
        }
    }
    return lines;
}

}  // namespace vornlet
