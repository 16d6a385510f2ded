// Branch merge translation and the five passes that finish the merged code.
#include "core/compiler/BranchMerge.h"

#include <optional>

#include "core/codec/CellCodec.h"
#include "core/compiler/BranchAnalysis.h"
#include "core/compiler/BranchTree.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ScratchArena.h"
#include "core/compiler/StatementTable.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

using Words = std::pmr::vector<std::string_view>;

// Pass 1 for one text: its words after its first "*", as views into the text; a word that the
// split had to unescape is kept in the store.
void CutIntoWords(const std::string& text, Words& words, ItemStore& store) {
    const size_t star = text.find('*');
    const std::string_view body = star == std::string::npos
                                      ? std::string_view(text)
                                      : std::string_view(text).substr(star + 1);
    const TextItems items(body, ' ');
    for (const std::string_view word : items.Views()) {
        const bool inBody =
            word.empty() ||
            (word.data() >= body.data() && word.data() + word.size() <= body.data() + body.size());
        words.push_back(inBody ? word : std::string_view(store.emplace_back(word)));
    }
}

// The words of pass 1, and whether every word that is not empty is known to stay one word
// (no blank or control character, no leading quote), as the words the tree knows do.
struct MergeWords {
    Words words;
    bool plain = true;
};

void EmitChildren(int node, MergeWords& words, ItemStore& store);

// The node's left part, then its own words: the words the tree already knows, or its text cut.
void Emit(int node, MergeWords& words, ItemStore& store) {
    EmitChildren(node, words, store);
    if (!BranchTree.AppendKnownWords(node, words.words)) {
        CutIntoWords(BranchTree.Text(node), words.words, store);
        words.plain = false;
    }
}

void EmitChildren(int node, MergeWords& words, ItemStore& store) {
    const std::vector<int>& children = BranchTree.Children(node);
    if (children.size() < 2)
        return;
    Emit(children[0], words, store);
    for (size_t i = 1; i < children.size(); ++i) {
        Emit(children[i], words, store);
        words.words.push_back(MnemonicOf(Op::Orb));
    }
}

bool IsOrb(std::string_view word) {
    return word == MnemonicOf(Op::Orb);
}

// The OR form of a load of that many operands; no value for any other word.
std::optional<std::string_view> OrFormOf(std::string_view load, int operands) {
    const StatementForms* forms = FormsOfLoad(load);
    if (forms == nullptr || forms->operands != operands)
        return std::nullopt;
    return forms->orForm;
}

// Passes 2 and 3: an ORB whose second branch is a single load of `width` words (the
// mnemonic and its operands) becomes that load's OR form. Stops at a look-back before the
// first word.
StageResult FoldSingleLoads(const Words& words, long long width, Words& out) {
    out.clear();
    out.reserve(words.size());
    for (long long i = 0; i < static_cast<long long>(words.size()); ++i) {
        const std::string_view word = words[static_cast<size_t>(i)];
        if (!IsOrb(word)) {
            out.push_back(word);
            continue;
        }
        if (i - width < 0)
            return TranslationStop::AtIndex(i - width);
        const auto orForm =
            OrFormOf(words[static_cast<size_t>(i - width)], static_cast<int>(width - 1));
        if (!orForm) {
            out.push_back(word);
            continue;
        }
        const long long size = static_cast<long long>(out.size());
        if (size - width < 0)
            return TranslationStop::AtIndex(size - width);
        out.erase(out.begin() + (size - width));
        out.insert(out.end() - (width - 1), *orForm);
    }
    return std::nullopt;
}

// A run of words that pass 4 made one item, and whether pass 5 lets it stand alone.
struct WordRun {
    size_t begin = 0;
    size_t count = 0;
    bool alone = false;
};
using WordRuns = std::pmr::vector<WordRun>;

void AppendRun(std::string& text, const Words& words, WordRun run) {
    for (size_t w = run.begin; w < run.begin + run.count; ++w) {
        if (w > run.begin)
            text += ' ';
        text += words[w];
    }
}

bool StandsAlone(std::string_view word) {
    return IsCompareMnemonic(word) || word == MnemonicOf(Op::Inv) || IsOrb(word);
}

// Whether the item's text, split again at blanks, starts with a word that stands alone. Its
// first word is the item's own first word unless that one is empty or is read otherwise by the
// split (a blank or a leading quote, from an unescaped word). plain: as for MergeWords.
bool ItemStandsAlone(const Words& words, WordRun run, bool plain) {
    const std::string_view word = words[run.begin];
    // A blank is no item's character anyway.
    if (!word.empty() && (plain || StaysOneItem(word, {})))
        return StandsAlone(word);
    std::string text;
    AppendRun(text, words, run);
    const TextItems split(text, ' ', 1);
    return StandsAlone(split.Size() > 0 ? split[0] : std::string_view());
}

// Pass 4: a compare mnemonic and its two operands become one item; each item is marked as
// pass 5 reads it.
void JoinCompares(const Words& words, bool plain, WordRuns& items) {
    items.reserve(words.size());
    std::optional<WordRun> open;
    for (size_t i = 0; i < words.size(); ++i) {
        if (open) {
            if (++open->count == 3) {
                items.push_back(*open);
                open.reset();
            }
        } else if (IsCompareMnemonic(words[i])) {
            open = WordRun{i, 1, true};  // a compare mnemonic stays one word: it stands alone
        } else if (plain && !words[i].empty()) {
            // No compare mnemonic, as just seen.
            items.push_back({i, 1, words[i] == MnemonicOf(Op::Inv) || IsOrb(words[i])});
        } else {
            items.push_back({i, 1, ItemStandsAlone(words, {i, 1}, plain)});
        }
    }
    if (open)
        items.push_back(*open);
}

// Pass 5: every other mnemonic is paired with its operand again; each line goes to lines.
void PairWords(const Words& words, const WordRuns& items, std::vector<std::string>& lines) {
    const auto line = [&words, &lines](WordRun run, const WordRun* next) {
        std::string& text = lines.emplace_back();
        AppendRun(text, words, run);
        if (next) {
            text += ' ';
            AppendRun(text, words, *next);
        }
    };
    std::optional<WordRun> held;
    for (const WordRun item : items) {
        if (item.alone) {
            line(item, nullptr);
        } else if (!held) {
            held = item;
        } else {
            line(*held, &item);
            held.reset();
        }
    }
    if (held)
        line(*held, nullptr);
}

// Passes 2 to 5 on the words of pass 1; appends the lines to lines, or nothing when a fold
// stops. The folds add only OR forms, which stay one word each.
StageResult FinishWords(const MergeWords& words, std::pmr::memory_resource* scratch,
                        std::vector<std::string>& lines) {
    Words contactsFolded(scratch);
    if (StageResult stop = FoldSingleLoads(words.words, 2, contactsFolded))
        return stop;
    Words comparesFolded(scratch);
    if (StageResult stop = FoldSingleLoads(contactsFolded, 3, comparesFolded))
        return stop;
    WordRuns items(scratch);
    JoinCompares(comparesFolded, words.plain, items);
    PairWords(comparesFolded, items, lines);
    return std::nullopt;
}

}  // namespace

StageResult TryMergeBranchTree() {
    ScratchArena<4096> arena;
    MergeWords words{Words(arena.Resource())};
    ItemStore store;
    EmitChildren(TextTree::kRoot, words, store);
    return FinishWords(words, arena.Resource(), IntermediateCode);
}

void MergeBranchTree() {
    RaiseStop(TryMergeBranchTree());
}

void FinishBranchCode(std::vector<std::string>& list) {
    ScratchArena<4096> arena;
    MergeWords words{Words(arena.Resource()), false};
    ItemStore store;
    for (const std::string& text : list)
        CutIntoWords(text, words.words, store);
    std::vector<std::string> lines;
    RaiseStop(FinishWords(words, arena.Resource(), lines));
    list = std::move(lines);
    IntermediateCode.insert(IntermediateCode.end(), list.begin(), list.end());
}

}  // namespace vornlet
