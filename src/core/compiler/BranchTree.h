// The tree of parallel branches of one block: node texts "n*lines" under the root "qoj".
#pragma once

#include <string>
#include <vector>

#include "sheet/Invariant.h"

namespace vornlet {

// An ordered tree of texts. Node 0 is the root; a new node is always its parent's last child.
class TextTree {
public:
    static constexpr int kRoot = 0;

    TextTree() { Clear("qoj"); }

    // Leaves only a root holding rootText.
    void Clear(std::string rootText);
    // Adds text as the last child of parent and returns the new node.
    int AddChild(int parent, std::string text);

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const std::string& Text(int node) const { return At(node).text; }
    const std::vector<int>& Children(int node) const { return At(node).children; }

    // The node whose number (its text up to the first "*") is number; -1 when none has it.
    // The root has no number. Numbers are unique within one tree.
    int FindNumber(int number) const;

    // Every node but the root in pre-order, each text preceded by two blanks per level below
    // the first; for tests and diagnostics.
    std::vector<std::string> Outline() const;

private:
    struct Node {
        std::string text;
        std::vector<int> children;
    };
    const Node& At(int node) const {
        VORNLET_INVARIANT(node >= 0 && node < NodeCount());
        return nodes_[static_cast<size_t>(node)];
    }
    std::vector<Node> nodes_;
};

// The branch tree of the last analysed parallel block.
extern TextTree BranchTree;

}  // namespace vornlet
