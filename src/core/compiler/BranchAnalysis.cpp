// Parallel branch analysis. The stages read the block's typed work rows and stop, as a value,
// at a read outside a row or past the budget; the entries that name no rows read WorkRows into
// such rows first and raise what the stages stop with.
#include "core/compiler/BranchAnalysis.h"

#include <algorithm>
#include <cctype>

#include "core/base/Invariant.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ScratchArena.h"
#include "core/compiler/SeriesTranslation.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/IntegerText.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// A branch end "C^R": the branch on row R whose right end is column C.
struct BranchEnd {
    int col = 0;
    int row = 0;
};

using BranchEnds = std::pmr::vector<BranchEnd>;
using BranchLines = std::pmr::vector<InstructionWords>;

WorkGrid ReadWorkRows() {
    WorkGrid work;
    work.Read(WorkRows);
    return work;
}

// Sets link to the column found, or -1.
StageResult FindLinkBelow(const WorkGrid& work, int row, int fromCol, int toCol, int& link) {
    link = -1;
    if (row >= work.RowCount() - 1 || fromCol < toCol || row + 1 >= LineCount)
        return std::nullopt;
    for (int c = fromCol; c >= toCol; --c) {
        const Cell* cell = work.Find(row + 1, c);
        if (cell == nullptr)
            return TranslationStop::AtIndex(c);
        if (cell->HasLink()) {
            link = c;
            break;
        }
    }
    return std::nullopt;
}

StageResult FindGroupBottom(const WorkGrid& work, int startRow, int lastRow, int fromCol, int toCol,
                            int& bottom) {
    bottom = startRow;
    for (int r = startRow; r <= lastRow; ++r) {
        int link = -1;
        if (StageResult stop = FindLinkBelow(work, r, fromCol, toCol, link))
            return stop;
        if (link == -1) {
            bottom = r;
            break;
        }
    }
    return std::nullopt;
}

// Appends the ends found to ends.
StageResult CollectBranchEnds(const WorkGrid& work, int& counter, int startRow, int bottomRow,
                              int startCol, WorkBudget* budget, BranchEnds& ends) {
    if (!Spend(budget))
        return TranslationStop::OutOfBudget();
    const size_t first = ends.size();
    int joint = -1;
    if (StageResult stop = FindLinkBelow(work, startRow, startCol, 0, joint))
        return stop;
    ends.push_back({joint, startRow});
    for (int r = startRow; r < bottomRow; ++r) {
        if (!Spend(budget))
            return TranslationStop::OutOfBudget();
        int link = -1;
        if (StageResult stop = FindLinkBelow(work, r, joint, joint, link))
            return stop;
        if (link == -1)
            break;
        const std::optional<ElementKind> kind = WorkCellKind(work, r + 1, joint);
        if (link == joint && kind.has_value() && *kind != ElementKind::Empty)
            ends.push_back({joint, r + 1});
    }
    counter += static_cast<int>(ends.size() - first);
    return std::nullopt;
}

// Appends the line of the cell (row, col), as TranslateCell does.
StageResult TranslateCell(const WorkGrid& work, int row, int col, BranchLines& lines) {
    if (row >= work.RowCount())
        return std::nullopt;
    const Cell* cell = work.Find(row, col);
    if (cell == nullptr)
        return TranslationStop::AtIndex(col);
    const InstructionWords line = CellLine(*cell, col, row < LineCount);
    if (line.count > 0)
        lines.push_back(line);
    return std::nullopt;
}

// The branch's lines, right to left: its end cell, then leftwards up to the first column whose
// right edge joins the row to the one below.
StageResult WalkBranch(const WorkGrid& work, BranchEnd end, WorkBudget* budget,
                       BranchLines& lines) {
    if (!Spend(budget))
        return TranslationStop::OutOfBudget();
    if (StageResult stop = TranslateCell(work, end.row, end.col, lines))
        return stop;
    for (int c = end.col - 1; c >= 0; --c) {
        if (!Spend(budget))
            return TranslationStop::OutOfBudget();
        int link = -1;
        if (StageResult stop = FindLinkBelow(work, end.row, c, c, link))
            return stop;
        if (link != -1)
            break;
        if (StageResult stop = TranslateCell(work, end.row, c, lines))
            return stop;
    }
    return std::nullopt;
}

StageResult TranslateBranches(const WorkGrid& work, std::span<const BranchEnd> branchEnds,
                              TextTree& tree, int counter, int parentNumber, WorkBudget* budget,
                              BranchLines& lines) {
    const int m = static_cast<int>(branchEnds.size());
    for (int i = 0; i < m; ++i) {
        lines.clear();
        if (StageResult stop = WalkBranch(work, branchEnds[static_cast<size_t>(i)], budget, lines))
            return stop;
        std::reverse(lines.begin(), lines.end());
        // Every branch end below the first level was collected for a node already in the tree.
        const int parent = parentNumber == -1 ? TextTree::kRoot : tree.FindNumber(parentNumber);
        VORNLET_INVARIANT(parent != -1);
        tree.AddBranch(parent, counter - m + i, lines, work.Plain());
    }
    return std::nullopt;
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
    int link = -1;
    RaiseStop(FindLinkBelow(ReadWorkRows(), row, fromCol, toCol, link));
    return link;
}

int FindGroupBottom(int startRow, int lastRow, int fromCol, int toCol) {
    int bottom = startRow;
    RaiseStop(FindGroupBottom(ReadWorkRows(), startRow, lastRow, fromCol, toCol, bottom));
    return bottom;
}

std::vector<std::string> CollectBranchEnds(int& counter, int startRow, int bottomRow, int startCol,
                                           WorkBudget* budget) {
    BranchEnds ends;
    RaiseStop(
        CollectBranchEnds(ReadWorkRows(), counter, startRow, bottomRow, startCol, budget, ends));
    std::vector<std::string> texts;
    for (const BranchEnd& end : ends)
        texts.push_back(EndText(end));
    return texts;
}

void TranslateBranches(const std::vector<std::string>& branchEnds, TextTree& tree, int counter,
                       int parentNumber, WorkBudget* budget) {
    BranchEnds ends;
    for (const std::string& text : branchEnds)
        ends.push_back(EndOf(text));
    BranchLines lines;
    // The tree's words point into the work grid's cells: its texts are written while it lives.
    const WorkGrid work = ReadWorkRows();
    const StageResult stop =
        TranslateBranches(work, ends, tree, counter, parentNumber, budget, lines);
    tree.WriteTexts();
    RaiseStop(stop);
}

bool ContainsText(const std::string& part, const std::string& text) {
    CaseFold lower;
    std::string lowerPart;  // lowered once, not at every comparison
    lowerPart.reserve(part.size());
    for (const char ch : part)
        lowerPart += static_cast<char>(lower(ch));
    const auto same = [&lower](char a, char b) {
        return lower(a) == static_cast<unsigned char>(b);
    };
    if (lowerPart.empty() || std::islower(static_cast<unsigned char>(lowerPart[0])))
        return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(), same) !=
               text.end();
    // tolower changes only upper-case letters, and into lower-case ones: a text character
    // matches a first character that is no lower-case letter (the "*" of "*LD") only by being
    // that character.
    for (size_t at = text.find(lowerPart[0]); at != std::string::npos;
         at = text.find(lowerPart[0], at + 1)) {
        const auto from = text.begin() + static_cast<long>(at);
        if (text.size() - at >= lowerPart.size() &&
            std::equal(from + 1, from + static_cast<long>(lowerPart.size()), lowerPart.begin() + 1,
                       same)) {
            return true;
        }
    }
    return false;
}

StageResult TryAnalyseBranches(const WorkGrid& work, WorkBudget* budget) {
    BranchTree.Clear("qoj");
    ScratchArena<4096> arena;
    BranchEnds endList(arena.Resource());
    BranchEnds nested(arena.Resource());
    BranchLines lines(arena.Resource());
    int bottom = 0;
    if (StageResult stop = FindGroupBottom(work, 0, LineCount, ColumnCount - 1, 0, bottom))
        return stop;
    int counter = 0;
    if (StageResult stop =
            CollectBranchEnds(work, counter, 0, bottom, ColumnCount - 1, budget, endList)) {
        return stop;
    }
    if (StageResult stop = TranslateBranches(work, endList, BranchTree, counter, -1, budget, lines))
        return stop;

    // Each pass expands the ends found by the one before; the fourth level stays unexpanded.
    // The ends a pass finds join endList in the order found, behind the level it reads.
    static const std::string kLoad = "*LD";
    CaseFold fold;
    size_t levelBegin = 0;
    size_t levelEnd = endList.size();
    for (int pass = 1; pass <= 3; ++pass) {
        for (size_t n = levelBegin; n < levelEnd; ++n) {
            const int node = BranchTree.FindNumber(static_cast<int>(n));
            VORNLET_INVARIANT(node != -1);
            if (BranchTree.TextContainsMark(node, kLoad, fold))
                continue;
            const BranchEnd end = endList[n];
            nested.clear();
            if (StageResult stop = CollectBranchEnds(work, counter, end.row, bottom, end.col - 1,
                                                     budget, nested)) {
                return stop;
            }
            if (StageResult stop = TranslateBranches(work, nested, BranchTree, counter,
                                                     static_cast<int>(n), budget, lines)) {
                return stop;
            }
            endList.insert(endList.end(), nested.begin(), nested.end());
        }
        levelBegin = levelEnd;
        levelEnd = endList.size();
    }
    return std::nullopt;
}

// The tree's texts are written while the work rows' texts live.
void AnalyseBranches(const WorkGrid& work, WorkBudget* budget) {
    const StageResult stop = TryAnalyseBranches(work, budget);
    BranchTree.WriteTexts();
    RaiseStop(stop);
}

void AnalyseBranches(WorkBudget* budget) {
    AnalyseBranches(ReadWorkRows(), budget);
}

}  // namespace vornlet
