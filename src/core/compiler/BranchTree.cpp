// The branch tree.
#include "compiler/BranchTree.h"

#include <algorithm>
#include <charconv>

#include "sheet/CellCodec.h"
#include "sheet/SplitText.h"

namespace vornlet {

TextTree BranchTree;

namespace {

constexpr bool IsPlainWord(std::string_view word) {
    for (const char ch : word) {
        if (static_cast<unsigned char>(ch) <= 32 || ch == '"')
            return false;
    }
    return true;
}

static_assert(std::all_of(kStatementForms.begin(), kStatementForms.end(),
                          [](const StatementForms& f) {
                              return IsPlainWord(f.load) && IsPlainWord(f.andForm) &&
                                     IsPlainWord(f.orForm);
                          }),
              "the mnemonics of a branch from plain rows stay one word each");

bool HasNumber(const std::string& text, const std::string& number) {
    if (text.find('*') == std::string::npos)
        return false;
    const TextItems parts(text, '*', 1);
    return parts.Size() > 0 && parts[0] == number;
}

}  // namespace

void TextTree::Clear(std::string_view rootText) {
    if (nodes_.empty())
        nodes_.emplace_back();
    Node& root = nodes_[kRoot];
    root.text.assign(rootText);
    root.children.clear();
    root.number = -1;
    root.wordsKnown = false;
    count_ = 1;
    words_.clear();
}

TextTree::Node& TextTree::NewChild(int parent) {
    VORNLET_INVARIANT(parent >= 0 && parent < count_);
    const int node = count_++;
    if (static_cast<size_t>(node) == nodes_.size())
        nodes_.emplace_back();
    nodes_[static_cast<size_t>(parent)].children.push_back(node);
    Node& child = nodes_[static_cast<size_t>(node)];
    child.children.clear();
    child.number = -1;
    child.wordsKnown = false;
    return child;
}

int TextTree::AddChild(int parent, std::string text) {
    NewChild(parent).text = std::move(text);
    return count_ - 1;
}

int TextTree::AddBranch(int parent, int number, std::span<const InstructionWords> lines,
                        bool plainWords) {
    Node& node = NewChild(parent);
    std::string& text = node.text;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.assign(digits, end);
    text += '*';
    node.number = number;
    node.wordsKnown = true;
    node.wordsBegin = static_cast<uint32_t>(words_.size());
    for (const InstructionWords& line : lines) {
        for (size_t w = 0; w < line.count; ++w) {
            if (w > 0)
                text += ' ';
            const std::string_view word = line.words[w];
            if (!word.empty()) {
                // No delimiters to name: a blank is no character of an item anyway.
                node.wordsKnown = node.wordsKnown && (plainWords || StaysOneItem(word, {}));
                words_.push_back(
                    {static_cast<uint32_t>(text.size()), static_cast<uint32_t>(word.size())});
            }
            text += word;
        }
        text += "\r\n";
    }
    node.wordsEnd = static_cast<uint32_t>(words_.size());
    return count_ - 1;
}

bool TextTree::AppendKnownWords(int node, std::pmr::vector<std::string_view>& words) const {
    const Node& n = At(node);
    if (!n.wordsKnown)
        return false;
    const std::string_view text = n.text;
    for (uint32_t w = n.wordsBegin; w < n.wordsEnd; ++w)
        words.push_back(text.substr(words_[w].offset, words_[w].size));
    return true;
}

bool TextTree::HasNumber(int node, int number) const {
    const Node& n = nodes_[static_cast<size_t>(node)];
    if (n.number >= 0)
        return n.number == number;
    return vornlet::HasNumber(n.text, std::to_string(number));
}

int TextTree::FindNumber(int number) const {
    // Numbers are unique in a branch tree and are given in the order the nodes are made, so
    // node number + 1 is the one unless the tree was built otherwise.
    const long long likely = static_cast<long long>(number) + 1;
    if (likely > 0 && likely < NodeCount() && HasNumber(static_cast<int>(likely), number))
        return static_cast<int>(likely);
    std::vector<int> stack{kRoot};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node != kRoot && HasNumber(node, number))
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
