// Look-ups in the table of statement forms.
#include "compiler/StatementTable.h"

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

}  // namespace

const StatementForms* FormsOfKind(ElementKind kind) {
    return Find([kind](const StatementForms& f) { return f.kind == kind; });
}

const StatementForms* FormsOfLoad(std::string_view word) {
    return Find([word](const StatementForms& f) { return f.load == word; });
}

const StatementForms* FormsOfAnd(std::string_view word) {
    return Find([word](const StatementForms& f) { return f.andForm == word; });
}

bool IsCompareMnemonic(std::string_view word) {
    return Find([word](const StatementForms& f) {
               return f.operands == 2 && (f.load == word || f.andForm == word || f.orForm == word);
           }) != nullptr;
}

}  // namespace vornlet
