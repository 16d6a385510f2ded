// A bound on the work of the branch stages for one rung: pictures of many linked lines make
// their nested expansions grow far faster than the rung, and past the bound the checked
// compile writes the rung's statements from its network instead.
#pragma once

namespace vornlet {

// Thrown by Spend once the budget is used up. Not one of the system's errors: the checked
// compile catches it at the one place that set the budget.
struct WorkBudgetExceeded {};

class WorkBudget {
public:
    explicit WorkBudget(long long units) : left_(units) {}

    void Spend(long long units = 1) {
        left_ -= units;
        if (left_ < 0)
            throw WorkBudgetExceeded{};
    }

private:
    long long left_;
};

// Spends from budget when there is one; the stages run unbounded without.
inline void Spend(WorkBudget* budget, long long units = 1) {
    if (budget != nullptr)
        budget->Spend(units);
}

}  // namespace vornlet
