// Why the translation of a rung stopped short, carried as a value: the pipeline gives up on
// about a quarter of the rungs of a drawn sheet, and there the sound translation takes over,
// so a stop costs no exception. The text entries raise the exception that a stop stands for.
#pragma once

#include <optional>
#include <string>

#include "core/base/Errors.h"
#include "core/compiler/WorkBudget.h"

namespace vornlet {

struct TranslationStop {
    enum class Cause {
        ListIndex,    // a read outside a list: the list-index error for index
        OutOfBudget,  // the branch stages spent their budget: WorkBudgetExceeded
    };
    Cause cause = Cause::ListIndex;
    long long index = 0;

    static TranslationStop AtIndex(long long index) { return {Cause::ListIndex, index}; }
    static TranslationStop OutOfBudget() { return {Cause::OutOfBudget, 0}; }

    // The text of the error box: "List index out of bounds (%d)"; empty past the budget.
    std::string Message() const {
        return cause == Cause::ListIndex ? std::string(ListIndexError(index).what())
                                         : std::string();
    }
    [[noreturn]] void Raise() const {
        if (cause == Cause::OutOfBudget)
            throw WorkBudgetExceeded();
        throw ListIndexError(index);
    }
};

// What a stage that may stop returns: no value when it went through.
using StageResult = std::optional<TranslationStop>;

// Raises the stop of a stage, if it stopped: the form of the text entries.
inline void RaiseStop(const StageResult& result) {
    if (result)
        result->Raise();
}

}  // namespace vornlet
