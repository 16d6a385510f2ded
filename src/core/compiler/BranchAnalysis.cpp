// Parallel branch analysis.
#include "compiler/BranchAnalysis.h"

#include <algorithm>
#include <cctype>

#include "compiler/Compiler.h"
#include "compiler/RungSegmentation.h"
#include "compiler/SeriesTranslation.h"
#include "sheet/Invariant.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

// Tests each column as IsVerticalLink(WorkRows, row + 1, c) does, with one split of the row.
int FindLinkBelow(int row, int fromCol, int toCol) {
    if (row >= static_cast<int>(WorkRows.size()) - 1 || fromCol < toCol || row + 1 >= LineCount)
        return -1;
    const TextItems cells(ListItem(WorkRows, row + 1), ';', ItemsThrough(fromCol));
    for (int c = fromCol; c >= toCol; --c) {
        if (CellHasLink(cells.At(c)))
            return c;
    }
    return -1;
}

int FindGroupBottom(int startRow, int lastRow, int fromCol, int toCol) {
    for (int r = startRow; r <= lastRow; ++r) {
        if (FindLinkBelow(r, fromCol, toCol) == -1)
            return r;
    }
    return startRow;
}

std::vector<std::string> CollectBranchEnds(int& counter, int startRow, int bottomRow, int startCol,
                                           WorkBudget* budget) {
    Spend(budget);
    std::vector<std::string> ends;
    const int joint = FindLinkBelow(startRow, startCol, 0);
    const std::string column = std::to_string(joint) + "^";
    ends.push_back(column + std::to_string(startRow));
    for (int r = startRow; r < bottomRow; ++r) {
        Spend(budget);
        const int link = FindLinkBelow(r, joint, joint);
        if (link == -1)
            break;
        const int kind = WorkCellKind(r + 1, joint);
        if (link == joint && kind != 0 && kind != -1)
            ends.push_back(column + std::to_string(r + 1));
    }
    counter += static_cast<int>(ends.size());
    return ends;
}

void TranslateBranches(const std::vector<std::string>& branchEnds, TextTree& tree, int counter,
                       int parentNumber, WorkBudget* budget) {
    const int m = static_cast<int>(branchEnds.size());
    for (int i = 0; i < m; ++i) {
        const TextItems end(branchEnds[static_cast<size_t>(i)], '^');
        const int col = StrToInt(end.At(0));
        const int row = StrToInt(end.At(1));
        std::vector<std::string> lines;
        Spend(budget);
        TranslateCell(row, col, lines);
        for (int c = col - 1; c >= 0; --c) {
            Spend(budget);
            if (FindLinkBelow(row, c, c) != -1)
                break;
            TranslateCell(row, c, lines);
        }
        std::reverse(lines.begin(), lines.end());
        std::string text = std::to_string(counter - m + i) + "*";
        for (const std::string& line : lines)
            text += line + "\r\n";
        // Every branch end below the first level was collected for a node already in the tree.
        const int parent = parentNumber == -1 ? TextTree::kRoot : tree.FindNumber(parentNumber);
        VORNLET_INVARIANT(parent != -1);
        tree.AddChild(parent, std::move(text));
    }
}

bool ContainsText(const std::string& part, const std::string& text) {
    const auto lower = [](unsigned char ch) { return std::tolower(ch); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [&](char a, char b) {
               return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
           }) != text.end();
}

void AnalyseBranches(WorkBudget* budget) {
    BranchTree.Clear("qoj");
    const int bottom = FindGroupBottom(0, LineCount, ColumnCount - 1, 0);
    int counter = 0;
    std::vector<std::string> endList =
        CollectBranchEnds(counter, 0, bottom, ColumnCount - 1, budget);
    TranslateBranches(endList, BranchTree, counter, -1, budget);

    // Each pass expands the ends found by the one before; the fourth level stays unexpanded.
    size_t levelBegin = 0;
    size_t levelEnd = endList.size();
    for (int pass = 1; pass <= 3; ++pass) {
        std::vector<std::string> found;
        for (size_t n = levelBegin; n < levelEnd; ++n) {
            const int node = BranchTree.FindNumber(static_cast<int>(n));
            VORNLET_INVARIANT(node != -1);
            if (ContainsText("*LD", BranchTree.Text(node)))
                continue;
            const TextItems end(endList[n], '^');
            const int col = StrToInt(end.At(0));
            const int row = StrToInt(end.At(1));
            const std::vector<std::string> nested =
                CollectBranchEnds(counter, row, bottom, col - 1, budget);
            TranslateBranches(nested, BranchTree, counter, static_cast<int>(n), budget);
            found.insert(found.end(), nested.begin(), nested.end());
        }
        levelBegin = endList.size();
        endList.insert(endList.end(), found.begin(), found.end());
        levelEnd = endList.size();
    }
}

}  // namespace vornlet
