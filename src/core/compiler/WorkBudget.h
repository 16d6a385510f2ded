// A bound on the work of the branch stages for one rung: pictures of many linked lines make
// their nested expansions grow far faster than the rung, and past the bound the checked
// compile writes the rung's statements from its network instead.
#pragma once

namespace vornlet {

// What the text entries throw once the budget is used up. Not one of the system's errors: the
// checked compile reads the stop as a value, at the one place that set the budget.
struct WorkBudgetExceeded {};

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

// Spends from budget when there is one; the stages run unbounded without.
[[nodiscard]] inline bool Spend(WorkBudget* budget, long long units = 1) {
    return budget == nullptr || budget->Spend(units);
}

}  // namespace vornlet
