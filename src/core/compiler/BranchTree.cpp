// The branch tree.
#include "core/compiler/BranchTree.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/codec/CellCodec.h"
#include "core/compiler/BranchAnalysis.h"
#include "core/text/SplitText.h"

namespace vornlet {

// Holds a tree of texts as a flat array of nodes that name their children by index, with node 0 as
// the root. Branch nodes start out as a number and a range of instruction lines in one shared
// array, and their text is built only on demand or by WriteTexts. Clear must run first, as it
// makes the root the other calls start from. The words are views into texts owned elsewhere, so
// pending texts must be written while those owners live; afterwards a node answers from its own
// text.
TextTree BranchTree;

namespace {

// The cast keeps bytes above 127 from turning negative and counting as control characters.
constexpr bool IsPlainWord(std::string_view word) {
    for (const char ch : word) {
        if (static_cast<unsigned char>(ch) <= 32 || ch == '"')
            return false;
    }
    return true;
}

// AddBranch skips its word check for plain rows, which is sound only while the mnemonics hold no
// blank, control character or quote.
static_assert(std::all_of(kStatementForms.begin(), kStatementForms.end(),
                          [](const StatementForms& f) {
                              return IsPlainWord(f.load) && IsPlainWord(f.andForm) &&
                                     IsPlainWord(f.orForm);
                          }),
              "the mnemonics of a branch from plain rows stay one word each");

// A text without "*" matches no number, even if it consists of exactly those digits.
bool HasNumber(const std::string& text, const std::string& number) {
    if (text.find('*') == std::string::npos)
        return false;
    const TextItems parts(text, '*', 1);
    return parts.Size() > 0 && parts[0] == number;
}

}  // namespace

// Node slots are kept for reuse with their string and vector capacity; count_ alone tells how many
// are live.
void TextTree::Clear(std::string_view rootText) {
    ++generation_;
    if (nodes_.empty())
        nodes_.emplace_back();
    Node& root = nodes_[kRoot];
    root.text.assign(rootText);
    root.textWritten = true;
    root.children.clear();
    root.number = -1;
    root.wordsKnown = false;
    count_ = 1;
    lines_.clear();
}

// Growing nodes_ can move its elements, so the child reference is taken after the growth and holds
// only until the next node is added. A reused slot still has its old text, which the caller must
// replace or mark as unwritten.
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
    child.textWritten = true;
    return child;
}

int TextTree::AddChild(int parent, std::string text) {
    NewChild(parent).text = std::move(text);
    return count_ - 1;
}

// The lines are copied, but their words stay views. One word that would not survive a split as one
// item clears wordsKnown for the whole node; the remaining lines are still appended, since the
// text needs them.
int TextTree::AddBranch(int parent, int number, std::span<const InstructionWords> lines,
                        bool plainWords) {
    Node& node = NewChild(parent);
    node.number = number;
    node.textWritten = false;
    node.wordsKnown = true;
    node.linesBegin = static_cast<uint32_t>(lines_.size());
    for (const InstructionWords& line : lines) {
        for (size_t w = 0; w < line.count && node.wordsKnown && !plainWords; ++w) {
            const std::string_view word = line.words[w];
            // No delimiters to name: a blank is no character of an item anyway.
            node.wordsKnown = word.empty() || StaysOneItem(word, {});
        }
        lines_.push_back(line);
    }
    node.linesEnd = static_cast<uint32_t>(lines_.size());
    return count_ - 1;
}

// Number 3 with the lines LD X0 and AND X1 gives "3*LD X0\r\nAND X1\r\n".
void TextTree::WriteText(const Node& node) const {
    std::string& text = node.text;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, node.number).ptr;
    text.assign(digits, end);
    text += '*';
    for (uint32_t l = node.linesBegin; l < node.linesEnd; ++l) {
        const InstructionWords& line = lines_[l];
        for (size_t w = 0; w < line.count; ++w) {
            if (w > 0)
                text += ' ';
            text += line.words[w];
        }
        text += "\r\n";
    }
    node.textWritten = true;
}

// Starts at 1 because Clear writes the root's text itself.
void TextTree::WriteTexts() {
    for (int n = 1; n < count_; ++n) {
        const Node& node = nodes_[static_cast<size_t>(n)];
        if (!node.textWritten)
            WriteText(node);
    }
}

const std::string& TextTree::Text(int node) const {
    const Node& n = At(node);
    if (!n.textWritten)
        WriteText(n);
    return n.text;
}

namespace {

// Whether the lowered part, from its second character on, follows at text[at], each text
// character lowered as ContainsText lowers it.
bool RestFollows(std::string_view text, size_t at, std::string_view loweredPart, CaseFold& fold) {
    // Needs at <= text.size() and a part that is not empty, or the unsigned subtractions wrap.
    if (text.size() - at < loweredPart.size() - 1)
        return false;
    for (size_t k = 1; k < loweredPart.size(); ++k) {
        if (fold(text[at + k - 1]) != static_cast<unsigned char>(loweredPart[k]))
            return false;
    }
    return true;
}

}  // namespace

// The text is the number, "*", and the words separated by blanks and CR LF. A part without
// blanks, CR and LF matches across no separator: at the number's "*" it must lie in the first
// word of the first line; at any other "*" within the word that holds it.
bool TextTree::TextContainsMark(int node, std::string_view part, CaseFold& fold) const {
    const Node& n = At(node);
    constexpr size_t kLongestMark = 16;
    const bool mark = part.size() >= 2 && part.size() <= kLongestMark && part[0] == '*' &&
                      part.find_first_of(" \r\n") == std::string_view::npos;
    // This path writes the text, after which AppendKnownWords refuses the node.
    if (n.textWritten || !mark)
        return ContainsText(std::string(part), Text(node));
    std::array<char, kLongestMark> loweredChars{};
    for (size_t k = 0; k < part.size(); ++k)
        loweredChars[k] = static_cast<char>(fold(part[k]));
    const std::string_view lowered(loweredChars.data(), part.size());
    // Only the start of the word has to match: "*LD" is found in "3*LD X0" and would be in "3*LDI
    // X0" too.
    if (n.linesBegin < n.linesEnd && lines_[n.linesBegin].count > 0 &&
        RestFollows(lines_[n.linesBegin].words[0], 0, lowered, fold)) {
        return true;
    }
    for (uint32_t l = n.linesBegin; l < n.linesEnd; ++l) {
        const InstructionWords& line = lines_[l];
        for (size_t w = 0; w < line.count; ++w) {
            const std::string_view word = line.words[w];
            for (size_t at = 0; at < word.size(); ++at) {  // words are short: no memchr call
                if (word[at] == '*' && RestFollows(word, at + 1, lowered, fold))
                    return true;
            }
        }
    }
    return false;
}

// On false, words is left untouched, so the caller can append the cut text instead. Empty words
// are dropped.
bool TextTree::AppendKnownWords(int node, std::pmr::vector<std::string_view>& words) const {
    const Node& n = At(node);
    // Once the text is written, the words' texts may be gone: the caller cuts the text.
    if (!n.wordsKnown || n.textWritten)
        return false;
    for (uint32_t l = n.linesBegin; l < n.linesEnd; ++l) {
        const InstructionWords& line = lines_[l];
        for (size_t w = 0; w < line.count; ++w) {
            if (!line.words[w].empty())
                words.push_back(line.words[w]);
        }
    }
    return true;
}

bool TextTree::HasNumber(int node, int number) const {
    const Node& n = nodes_[static_cast<size_t>(node)];
    // Nodes made by AddChild keep number -1 and carry their number only in the text before "*".
    if (n.number >= 0)
        return n.number == number;
    return vornlet::HasNumber(n.text, std::to_string(number));
}

// The root takes index 0, so number 4 is first looked for at node 5. The sum is made in long long
// so that the largest int does not overflow.
int TextTree::FindNumber(int number) const {
    // Numbers are unique in a branch tree and are given in the order the nodes are made, so
    // node number + 1 is the one unless the tree was built otherwise.
    const long long likely = static_cast<long long>(number) + 1;
    if (likely > 0 && likely < NodeCount() && HasNumber(static_cast<int>(likely), number))
        return static_cast<int>(likely);
    // Depth first, with children pushed in reverse so that the leftmost is popped first; among
    // duplicates the first in that order wins. The root is never a match.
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

// Lists the nodes below the root in depth-first order, parents before children, indented by two
// blanks a level. A text of several lines stays one entry, and only its first line is indented.
std::vector<std::string> TextTree::Outline() const {
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> stack;
    const auto& top = nodes_[kRoot].children;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + Text(node));
        const auto& children = nodes_[static_cast<size_t>(node)].children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.emplace_back(*it, depth + 1);
        }
    }
    return lines;
}

}  // namespace vornlet
