// Branch merge translation and the five passes that finish the merged code.
#include "compiler/BranchMerge.h"

#include <algorithm>
#include <optional>

#include "compiler/BranchAnalysis.h"
#include "compiler/BranchTree.h"
#include "compiler/Compiler.h"
#include "compiler/StatementTable.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

void EmitChildren(int node, std::vector<std::string>& list);

void Emit(int node, std::vector<std::string>& list) {
    EmitChildren(node, list);
    list.push_back(BranchTree.Text(node));
}

void EmitChildren(int node, std::vector<std::string>& list) {
    const std::vector<int>& children = BranchTree.Children(node);
    if (children.size() < 2)
        return;
    Emit(children[0], list);
    for (size_t i = 1; i < children.size(); ++i) {
        Emit(children[i], list);
        list.push_back("ORB");
    }
}

// The OR form of a load of that many operands; no value for any other word.
std::optional<std::string_view> OrFormOf(std::string_view load, int operands) {
    const StatementForms* forms = FormsOfLoad(load);
    if (forms == nullptr || forms->operands != operands)
        return std::nullopt;
    return forms->orForm;
}

std::vector<std::string> CutIntoWords(const std::vector<std::string>& list) {
    std::vector<std::string> words;
    for (const std::string& text : list) {
        const size_t star = text.find('*');
        const std::string_view body = star == std::string::npos
                                          ? std::string_view(text)
                                          : std::string_view(text).substr(star + 1);
        const TextItems items(body, ' ');
        words.insert(words.end(), items.Views().begin(), items.Views().end());
    }
    return words;
}

// Passes 2 and 3: an "ORB" whose second branch is a single load of `width` words (the
// mnemonic and its operands) becomes that load's OR form.
std::vector<std::string> FoldSingleLoads(const std::vector<std::string>& words, long long width) {
    std::vector<std::string> out;
    for (long long i = 0; i < static_cast<long long>(words.size()); ++i) {
        const std::string& word = words[static_cast<size_t>(i)];
        if (word != "ORB") {
            out.push_back(word);
            continue;
        }
        const auto orForm = OrFormOf(ListItem(words, i - width), static_cast<int>(width - 1));
        if (!orForm) {
            out.push_back(word);
            continue;
        }
        const long long size = static_cast<long long>(out.size());
        ListItem(out, size - width);
        out.erase(out.begin() + (size - width));
        out.insert(out.end() - (width - 1), std::string(*orForm));
    }
    return out;
}

// Pass 4: a compare mnemonic and its two operands become one item.
std::vector<std::string> JoinCompares(const std::vector<std::string>& words) {
    std::vector<std::string> items;
    std::string item;
    bool open = false;
    int count = 0;
    for (const std::string& word : words) {
        if (open) {
            item += " " + word;
            if (++count == 2) {
                items.push_back(std::move(item));
                open = false;
                count = 0;
            }
        } else if (IsCompareMnemonic(word)) {
            item = word;
            open = true;
        } else {
            items.push_back(word);
        }
    }
    if (open)
        items.push_back(std::move(item));
    return items;
}

// Pass 5: every other mnemonic is paired with its operand again.
std::vector<std::string> PairWords(const std::vector<std::string>& items) {
    std::vector<std::string> lines;
    std::optional<std::string> held;
    for (const std::string& item : items) {
        const TextItems words(item, ' ');
        const std::string_view first = words.Size() > 0 ? words[0] : std::string_view();
        if (IsCompareMnemonic(first) || first == "INV" || first == "ORB") {
            lines.push_back(item);
        } else if (!held) {
            held = item;
        } else {
            lines.push_back(*held + " " + item);
            held.reset();
        }
    }
    if (held)
        lines.push_back(*held);
    return lines;
}

}  // namespace

void MergeBranchTree() {
    std::vector<std::string> list;
    EmitChildren(TextTree::kRoot, list);
    FinishBranchCode(list);
}

void FinishBranchCode(std::vector<std::string>& list) {
    const std::vector<std::string> words = CutIntoWords(list);
    const std::vector<std::string> contactsFolded = FoldSingleLoads(words, 2);
    const std::vector<std::string> comparesFolded = FoldSingleLoads(contactsFolded, 3);
    list = PairWords(JoinCompares(comparesFolded));
    IntermediateCode.insert(IntermediateCode.end(), list.begin(), list.end());
}

}  // namespace vornlet
