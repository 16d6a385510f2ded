// A bound on the work of the branch stages for one rung: pictures of many linked lines make
// their nested expansions grow far faster than the rung, and past the bound the checked
// compile writes the rung's statements from its network instead.
#pragma once

#include <algorithm>

#include "core/base/Errors.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

// What the text entries throw once the budget is used up. The checked compile, the one place
// that sets a budget, reads the stop as a value and never meets this.
class WorkBudgetExceeded : public VornletError {
public:
    WorkBudgetExceeded()
        : VornletError("The rung takes more work to translate than a rung is allowed",
                       Failure::Refused) {}
};

class WorkBudget {
public:
    explicit WorkBudget(long long units) : left_(units) {}

    // Takes units from the budget; false once it is used up.
    [[nodiscard]] bool Spend(long long units = 1) {
        left_ -= units;
        return left_ >= 0;
    }

private:
    long long left_;
};

// The branch stages may spend this much per cell of the rung, and a fixed allowance per rung
// on top. Tall linked columns make the nested expansions grow with a power of the height, and
// their fragment would be thrown away for the sound translation anyway: beside the allowance
// they get one unit a cell. A rung of a few lines may need many units a cell, since the
// expansions walk a lower branch again for every link that closes it and for every branch
// above whose left part it is (the fullest rungs of six lines take about 1,300 units); cut
// short, such a rung loses a right listing to the sound translation.
constexpr long long kBranchWorkPerCell = 1;
constexpr long long kBranchWorkPerRung = 2048;

// The budget of a compile for the branch stages of a rung of rowCount rows.
inline WorkBudget RungWorkBudget(int rowCount) {
    return WorkBudget(kBranchWorkPerRung +
                      kBranchWorkPerCell * std::max(rowCount, 1) * ColumnCount);
}

// Spends from budget when there is one; the stages run unbounded without.
[[nodiscard]] inline bool Spend(WorkBudget* budget, long long units = 1) {
    return budget == nullptr || budget->Spend(units);
}

}  // namespace vornlet
