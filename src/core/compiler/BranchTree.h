// The tree of parallel branches of one block: node texts "n*lines" under the root "qoj".
#pragma once

#include <cstdint>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Invariant.h"
#include "core/compiler/StatementTable.h"

namespace vornlet {

class CaseFold;

// An ordered tree of texts. Node 0 is the root; a new node is always its parent's last child.
// Clearing keeps the nodes' storage for the next tree, since one compile builds a tree for
// every parallel block. A branch node keeps its lines' words and writes its text only when the
// text is asked for, or when WriteTexts is called: until then the words' texts must live.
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
    // the words, views into the texts they come from. plainWords: the words come from plain
    // rows and the statement table, so each stays one word without being looked at.
    int AddBranch(int parent, int number, std::span<const InstructionWords> lines, bool plainWords);
    // Writes the text of every branch node that has none yet; the words' texts may go then.
    void WriteTexts();

    int NodeCount() const { return count_; }
    // How many trees it has held, counting each Clear: tells whether a stage built a new one.
    unsigned Generation() const { return generation_; }
    const std::string& Text(int node) const;
    // Whether ContainsText(part, Text(node)); a branch node answers from its words, without
    // its text, for a part that begins with "*" and holds no blank, CR or LF, comparing the
    // characters as fold lowers them.
    bool TextContainsMark(int node, std::string_view part, CaseFold& fold) const;
    const std::vector<int>& Children(int node) const { return At(node).children; }

    // The node whose number (its text up to the first "*") is number; -1 when none has it.
    // The root has no number. Numbers are unique within one tree.
    int FindNumber(int number) const;

    // Appends the words of the node's text after its first "*", as the split at blanks gives
    // them, and returns true, when AddBranch made the node from words that each stay one word
    // (no blank or control character, no leading quote) and its text is not written yet.
    // Returns false otherwise: the caller splits the text. The views stay valid while the
    // words' texts live.
    bool AppendKnownWords(int node, std::pmr::vector<std::string_view>& words) const;

    // Every node but the root in pre-order, each text preceded by two blanks per level below
    // the first; for tests and diagnostics.
    std::vector<std::string> Outline() const;

private:
    struct Node {
        mutable std::string text;  // written on demand for a branch node
        mutable bool textWritten = true;
        std::vector<int> children;
        int number = -1;  // as AddBranch gave it; -1: read from the text
        bool wordsKnown = false;
        uint32_t linesBegin = 0;  // a branch node's lines in lines_
        uint32_t linesEnd = 0;
    };
    const Node& At(int node) const {
        VORNLET_INVARIANT(node >= 0 && node < NodeCount());
        return nodes_[static_cast<size_t>(node)];
    }
    // A fresh node, the last child of parent.
    Node& NewChild(int parent);
    bool HasNumber(int node, int number) const;

    void WriteText(const Node& node) const;

    std::vector<Node> nodes_;  // the first count_ form the tree; the others keep their storage
    int count_ = 0;
    unsigned generation_ = 0;
    std::vector<InstructionWords> lines_;  // of the branch nodes, node by node
};

// The branch tree of the last analysed parallel block.
extern TextTree BranchTree;

}  // namespace vornlet
