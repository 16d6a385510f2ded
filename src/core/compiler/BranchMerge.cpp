// Branch merge translation and the five passes that finish the merged code.
#include "compiler/BranchMerge.h"

#include <algorithm>
#include <optional>

#include "compiler/BranchAnalysis.h"
#include "compiler/BranchTree.h"
#include "compiler/Compiler.h"
#include "compiler/StatementTable.h"
#include "sheet/CellCodec.h"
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

// Pass 1: the words of every text after its first "*", as views into the texts; a word that
// the split had to unescape is kept in the store.
std::vector<std::string_view> CutIntoWords(const std::vector<std::string>& list, ItemStore& store) {
    std::vector<std::string_view> words;
    for (const std::string& text : list) {
        const size_t star = text.find('*');
        const std::string_view body = star == std::string::npos
                                          ? std::string_view(text)
                                          : std::string_view(text).substr(star + 1);
        const TextItems items(body, ' ');
        for (const std::string_view word : items.Views()) {
            const bool inBody =
                word.empty() || (word.data() >= body.data() &&
                                 word.data() + word.size() <= body.data() + body.size());
            words.push_back(inBody ? word : std::string_view(store.emplace_back(word)));
        }
    }
    return words;
}

// Passes 2 and 3: an "ORB" whose second branch is a single load of `width` words (the
// mnemonic and its operands) becomes that load's OR form.
std::vector<std::string_view> FoldSingleLoads(const std::vector<std::string_view>& words,
                                              long long width) {
    std::vector<std::string_view> out;
    out.reserve(words.size());
    for (long long i = 0; i < static_cast<long long>(words.size()); ++i) {
        const std::string_view word = words[static_cast<size_t>(i)];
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
        out.insert(out.end() - (width - 1), *orForm);
    }
    return out;
}

// A run of words that pass 4 made one item.
struct WordRun {
    size_t begin = 0;
    size_t count = 0;
};

// Pass 4: a compare mnemonic and its two operands become one item.
std::vector<WordRun> JoinCompares(const std::vector<std::string_view>& words) {
    std::vector<WordRun> items;
    items.reserve(words.size());
    std::optional<WordRun> open;
    for (size_t i = 0; i < words.size(); ++i) {
        if (open) {
            if (++open->count == 3) {
                items.push_back(*open);
                open.reset();
            }
        } else if (IsCompareMnemonic(words[i])) {
            open = WordRun{i, 1};
        } else {
            items.push_back({i, 1});
        }
    }
    if (open)
        items.push_back(*open);
    return items;
}

void AppendRun(std::string& text, const std::vector<std::string_view>& words, WordRun run) {
    for (size_t w = run.begin; w < run.begin + run.count; ++w) {
        if (w > run.begin)
            text += ' ';
        text += words[w];
    }
}

bool StandsAlone(std::string_view word) {
    return IsCompareMnemonic(word) || word == "INV" || word == "ORB";
}

// Whether the item's text, split again at blanks, starts with a word that stands alone. Its
// first word is the item's own first word unless that one is empty or is read otherwise by the
// split (a blank or a leading quote, from an unescaped word).
bool ItemStandsAlone(const std::vector<std::string_view>& words, WordRun run) {
    const std::string_view word = words[run.begin];
    if (!word.empty() && StaysOneItem(word, " "))
        return StandsAlone(word);
    std::string text;
    AppendRun(text, words, run);
    const TextItems split(text, ' ', 1);
    return StandsAlone(split.Size() > 0 ? split[0] : std::string_view());
}

// Pass 5: every other mnemonic is paired with its operand again.
std::vector<std::string> PairWords(const std::vector<std::string_view>& words,
                                   const std::vector<WordRun>& items) {
    std::vector<std::string> lines;
    lines.reserve(items.size());
    const auto line = [&words](WordRun run, const WordRun* next) {
        std::string text;
        AppendRun(text, words, run);
        if (next) {
            text += ' ';
            AppendRun(text, words, *next);
        }
        return text;
    };
    std::optional<WordRun> held;
    for (const WordRun item : items) {
        if (ItemStandsAlone(words, item)) {
            lines.push_back(line(item, nullptr));
        } else if (!held) {
            held = item;
        } else {
            lines.push_back(line(*held, &item));
            held.reset();
        }
    }
    if (held)
        lines.push_back(line(*held, nullptr));
    return lines;
}

}  // namespace

void MergeBranchTree() {
    std::vector<std::string> list;
    EmitChildren(TextTree::kRoot, list);
    FinishBranchCode(list);
}

void FinishBranchCode(std::vector<std::string>& list) {
    ItemStore store;
    const std::vector<std::string_view> words = CutIntoWords(list, store);
    const std::vector<std::string_view> contactsFolded = FoldSingleLoads(words, 2);
    const std::vector<std::string_view> comparesFolded = FoldSingleLoads(contactsFolded, 3);
    std::vector<std::string> lines = PairWords(comparesFolded, JoinCompares(comparesFolded));
    list = std::move(lines);
    IntermediateCode.insert(IntermediateCode.end(), list.begin(), list.end());
}

}  // namespace vornlet
