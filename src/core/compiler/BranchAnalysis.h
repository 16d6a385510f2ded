// Parallel branch analysis: the branches of the block held in WorkRows, translated and
// arranged in BranchTree. A branch end "C^R" names the branch on row R whose right end is
// column C; its branch number is its position in the analysis' list of ends.
#pragma once

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/compiler/BranchTree.h"
#include "core/compiler/TranslationStop.h"
#include "core/compiler/WorkBudget.h"
#include "core/compiler/WorkGrid.h"

namespace vornlet {

// The rightmost column c from fromCol down to toCol at which WorkRows row + 1 carries a link
// (rows row and row + 1 joined at c's right edge); -1 when none or when row has no row below.
int FindLinkBelow(int row, int fromCol, int toCol);

// The first row from startRow to lastRow with no link below it within the columns; startRow
// when every row has one.
int FindGroupBottom(int startRow, int lastRow, int fromCol, int toCol);

// The ends of the branches that join at the rightmost link below startRow at or left of
// startCol: startRow's own branch first, then every lower row down to bottomRow that reaches
// the vertical line with an element, top to bottom. Raises counter by their number. Each row
// looked at spends one unit of budget.
std::vector<std::string> CollectBranchEnds(int& counter, int startRow, int bottomRow, int startCol,
                                           WorkBudget* budget = nullptr);

// Adds one node per branch end, numbered counter - m + i, as the last child of the root when
// parentNumber is -1, else of the node numbered parentNumber. The node's text is its row's
// lines from the end column leftwards to the nearest link below the row, left to right. Each
// cell walked spends one unit of budget.
void TranslateBranches(const std::vector<std::string>& branchEnds, TextTree& tree, int counter,
                       int parentNumber, WorkBudget* budget = nullptr);

// Whether part occurs in text, letters compared without regard to case.
bool ContainsText(const std::string& part, const std::string& text);
// Characters as ContainsText compares them, std::tolower's values, each asked of the library
// once while the fold lives (one stage call, within which the locale stays as it is).
class CaseFold {
public:
    CaseFold() { lowered_.fill(-1); }
    int operator()(char ch) {
        const auto code = static_cast<unsigned char>(ch);
        int16_t& lowered = lowered_[code];
        if (lowered < 0)
            lowered = static_cast<int16_t>(std::tolower(code));
        return lowered;
    }

private:
    std::array<int16_t, 256> lowered_;
};

// Rebuilds BranchTree from WorkRows: the branches at the rightmost link, then three passes
// that hang the nested branches of each branch's left part under it. With a budget, fails with
// WorkBudgetExceeded once the analysis has spent it; the tree then holds a part of the result.
void AnalyseBranches(WorkBudget* budget = nullptr);
// The same on the typed work rows that hold what WorkRows holds.
void AnalyseBranches(const WorkGrid& work, WorkBudget* budget = nullptr);
// The same, stopping with the error it would raise as a value.
StageResult TryAnalyseBranches(const WorkGrid& work, WorkBudget* budget = nullptr);

}  // namespace vornlet
