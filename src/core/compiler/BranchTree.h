// The tree of parallel branches of one block: node texts "n*lines" under the root "qoj".
#pragma once

#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/StatementTable.h"
#include "sheet/Invariant.h"

namespace vornlet {

// An ordered tree of texts. Node 0 is the root; a new node is always its parent's last child.
// Clearing keeps the nodes' storage for the next tree, since one compile builds a tree for
// every parallel block.
class TextTree {
public:
    static constexpr int kRoot = 0;

    TextTree() { Clear("qoj"); }

    // Leaves only a root holding rootText.
    void Clear(std::string_view rootText);
    // Adds text as the last child of parent and returns the new node.
    int AddChild(int parent, std::string text);
    // Adds the branch numbered number as the last child of parent: the text is the number,
    // "*" and each line's words joined by single blanks and followed by CR LF. The tree keeps
    // where the words lie in that text. plainWords: the words come from plain rows and the
    // statement table, so each stays one word without being looked at.
    int AddBranch(int parent, int number, std::span<const InstructionWords> lines, bool plainWords);

    int NodeCount() const { return count_; }
    const std::string& Text(int node) const { return At(node).text; }
    const std::vector<int>& Children(int node) const { return At(node).children; }

    // The node whose number (its text up to the first "*") is number; -1 when none has it.
    // The root has no number. Numbers are unique within one tree.
    int FindNumber(int number) const;

    // Appends the words of the node's text after its first "*", as the split at blanks gives
    // them, and returns true, when AddBranch wrote the node from words that each stay one word
    // (no blank or control character, no leading quote). Returns false otherwise: the caller
    // splits the text. The views stay valid until the tree changes.
    bool AppendKnownWords(int node, std::pmr::vector<std::string_view>& words) const;

    // Every node but the root in pre-order, each text preceded by two blanks per level below
    // the first; for tests and diagnostics.
    std::vector<std::string> Outline() const;

private:
    struct Node {
        std::string text;
        std::vector<int> children;
        int number = -1;  // as AddBranch gave it; -1: read from the text
        bool wordsKnown = false;
        uint32_t wordsBegin = 0;  // the node's words in words_
        uint32_t wordsEnd = 0;
    };
    struct WordSpan {
        uint32_t offset = 0;
        uint32_t size = 0;
    };
    const Node& At(int node) const {
        VORNLET_INVARIANT(node >= 0 && node < NodeCount());
        return nodes_[static_cast<size_t>(node)];
    }
    // A fresh node, the last child of parent.
    Node& NewChild(int parent);
    bool HasNumber(int node, int number) const;

    std::vector<Node> nodes_;  // the first count_ form the tree; the others keep their storage
    int count_ = 0;
    std::vector<WordSpan> words_;  // in their nodes' texts
};

// The branch tree of the last analysed parallel block.
extern TextTree BranchTree;

}  // namespace vornlet
