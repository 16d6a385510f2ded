// Look-ups in the table of statement forms. The emitters ask for every cell they write, so the
// look-up by kind is an index, and the compare test first looks at a word's last character.
#include "core/compiler/StatementTable.h"

namespace vornlet {

namespace {

template <typename Matches>
const StatementForms* Find(Matches&& matches) {
    for (const StatementForms& forms : kStatementForms) {
        if (matches(forms))
            return &forms;
    }
    return nullptr;
}

// Each kind's row in kStatementForms, -1 for a kind that has none (and for a kind outside the
// kinds' table, the last slot).
constexpr std::array<int, kElementKinds.size() + 1> kRowOfKind = [] {
    std::array<int, kElementKinds.size() + 1> rows{};
    rows.fill(-1);
    for (size_t i = 0; i < kStatementForms.size(); ++i)
        rows[RowOfKind(kStatementForms[i].kind)] = static_cast<int>(i);
    return rows;
}();

// The characters a compare mnemonic of the table ends with.
constexpr std::array<bool, 256> kCompareEnds = [] {
    std::array<bool, 256> ends{};
    for (const StatementForms& f : kStatementForms) {
        if (f.operands != 2)
            continue;
        for (const std::string_view word : {f.load, f.andForm, f.orForm})
            ends[static_cast<unsigned char>(word.back())] = true;
    }
    return ends;
}();

}  // namespace

const StatementForms* FormsOfKind(ElementKind kind) {
    const int row = kRowOfKind[RowOfKind(kind)];
    return row < 0 ? nullptr : &kStatementForms[static_cast<size_t>(row)];
}

const StatementForms* FormsOfLoad(std::string_view word) {
    return Find([word](const StatementForms& f) { return f.load == word; });
}

const StatementForms* FormsOfAnd(std::string_view word) {
    return Find([word](const StatementForms& f) { return f.andForm == word; });
}

bool IsCompareMnemonic(std::string_view word) {
    if (word.empty() || !kCompareEnds[static_cast<unsigned char>(word.back())])
        return false;
    return Find([word](const StatementForms& f) {
               return f.operands == 2 && (f.load == word || f.andForm == word || f.orForm == word);
           }) != nullptr;
}

}  // namespace vornlet
