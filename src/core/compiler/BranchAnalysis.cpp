// Parallel branch analysis. The stages read the block's typed work rows; the entries that
// name no rows read WorkRows into such rows first.
#include "compiler/BranchAnalysis.h"

#include <algorithm>
#include <cctype>

#include "compiler/Compiler.h"
#include "compiler/SeriesTranslation.h"
#include "sheet/IntegerText.h"
#include "sheet/Invariant.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// A branch end "C^R": the branch on row R whose right end is column C.
struct BranchEnd {
    int col = 0;
    int row = 0;
};

WorkGrid ReadWorkRows() {
    WorkGrid work;
    work.Read(WorkRows);
    return work;
}

int FindLinkBelow(const WorkGrid& work, int row, int fromCol, int toCol) {
    if (row >= work.RowCount() - 1 || fromCol < toCol || row + 1 >= LineCount)
        return -1;
    for (int c = fromCol; c >= toCol; --c) {
        if (work.At(row + 1, c).HasLink())
            return c;
    }
    return -1;
}

int FindGroupBottom(const WorkGrid& work, int startRow, int lastRow, int fromCol, int toCol) {
    for (int r = startRow; r <= lastRow; ++r) {
        if (FindLinkBelow(work, r, fromCol, toCol) == -1)
            return r;
    }
    return startRow;
}

std::vector<BranchEnd> CollectBranchEnds(const WorkGrid& work, int& counter, int startRow,
                                         int bottomRow, int startCol, WorkBudget* budget) {
    Spend(budget);
    std::vector<BranchEnd> ends;
    const int joint = FindLinkBelow(work, startRow, startCol, 0);
    ends.push_back({joint, startRow});
    for (int r = startRow; r < bottomRow; ++r) {
        Spend(budget);
        const int link = FindLinkBelow(work, r, joint, joint);
        if (link == -1)
            break;
        const int kind = WorkCellKind(work, r + 1, joint);
        if (link == joint && kind != 0 && kind != -1)
            ends.push_back({joint, r + 1});
    }
    counter += static_cast<int>(ends.size());
    return ends;
}

void TranslateBranches(const WorkGrid& work, const std::vector<BranchEnd>& branchEnds,
                       TextTree& tree, int counter, int parentNumber, WorkBudget* budget) {
    const int m = static_cast<int>(branchEnds.size());
    std::vector<std::string> lines;
    for (int i = 0; i < m; ++i) {
        const auto [col, row] = branchEnds[static_cast<size_t>(i)];
        lines.clear();
        Spend(budget);
        TranslateCell(work, row, col, lines);
        for (int c = col - 1; c >= 0; --c) {
            Spend(budget);
            if (FindLinkBelow(work, row, c, c) != -1)
                break;
            TranslateCell(work, row, c, lines);
        }
        std::string text = std::to_string(counter - m + i) + "*";
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            text += *line;
            text += "\r\n";
        }
        // Every branch end below the first level was collected for a node already in the tree.
        const int parent = parentNumber == -1 ? TextTree::kRoot : tree.FindNumber(parentNumber);
        VORNLET_INVARIANT(parent != -1);
        tree.AddChild(parent, std::move(text));
    }
}

std::string EndText(const BranchEnd& end) {
    return std::to_string(end.col) + "^" + std::to_string(end.row);
}

BranchEnd EndOf(const std::string& text) {
    const TextItems end(text, '^');
    return {StrToInt(end.At(0)), StrToInt(end.At(1))};
}

}  // namespace

int FindLinkBelow(int row, int fromCol, int toCol) {
    return FindLinkBelow(ReadWorkRows(), row, fromCol, toCol);
}

int FindGroupBottom(int startRow, int lastRow, int fromCol, int toCol) {
    return FindGroupBottom(ReadWorkRows(), startRow, lastRow, fromCol, toCol);
}

std::vector<std::string> CollectBranchEnds(int& counter, int startRow, int bottomRow, int startCol,
                                           WorkBudget* budget) {
    std::vector<std::string> texts;
    for (const BranchEnd& end :
         CollectBranchEnds(ReadWorkRows(), counter, startRow, bottomRow, startCol, budget)) {
        texts.push_back(EndText(end));
    }
    return texts;
}

void TranslateBranches(const std::vector<std::string>& branchEnds, TextTree& tree, int counter,
                       int parentNumber, WorkBudget* budget) {
    std::vector<BranchEnd> ends;
    for (const std::string& text : branchEnds)
        ends.push_back(EndOf(text));
    TranslateBranches(ReadWorkRows(), ends, tree, counter, parentNumber, budget);
}

bool ContainsText(const std::string& part, const std::string& text) {
    const auto lower = [](unsigned char ch) { return std::tolower(ch); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [&](char a, char b) {
               return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
           }) != text.end();
}

void AnalyseBranches(const WorkGrid& work, WorkBudget* budget) {
    BranchTree.Clear("qoj");
    const int bottom = FindGroupBottom(work, 0, LineCount, ColumnCount - 1, 0);
    int counter = 0;
    std::vector<BranchEnd> endList =
        CollectBranchEnds(work, counter, 0, bottom, ColumnCount - 1, budget);
    TranslateBranches(work, endList, BranchTree, counter, -1, budget);

    // Each pass expands the ends found by the one before; the fourth level stays unexpanded.
    size_t levelBegin = 0;
    size_t levelEnd = endList.size();
    for (int pass = 1; pass <= 3; ++pass) {
        std::vector<BranchEnd> found;
        for (size_t n = levelBegin; n < levelEnd; ++n) {
            const int node = BranchTree.FindNumber(static_cast<int>(n));
            VORNLET_INVARIANT(node != -1);
            if (ContainsText("*LD", BranchTree.Text(node)))
                continue;
            const BranchEnd end = endList[n];
            const std::vector<BranchEnd> nested =
                CollectBranchEnds(work, counter, end.row, bottom, end.col - 1, budget);
            TranslateBranches(work, nested, BranchTree, counter, static_cast<int>(n), budget);
            found.insert(found.end(), nested.begin(), nested.end());
        }
        levelBegin = endList.size();
        endList.insert(endList.end(), found.begin(), found.end());
        levelEnd = endList.size();
    }
}

void AnalyseBranches(WorkBudget* budget) {
    AnalyseBranches(ReadWorkRows(), budget);
}

}  // namespace vornlet
