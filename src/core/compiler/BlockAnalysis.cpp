// Block analysis: link marks (an R mark at column c closes branches to its left, an L mark
// opens branches to its right), their pairing from the right, and the block ranges between
// the chosen marks.
#include "core/compiler/BlockAnalysis.h"

#include <vector>

#include "core/compiler/Compiler.h"
#include "core/compiler/ScratchArena.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"

namespace vornlet {

namespace {

struct LinkMark {
    bool opens = false;  // an L mark; an R mark closes
    int col = 0;
};

using LinkMarks = std::pmr::vector<LinkMark>;

// Cell col of the row, as CellRow::At reads it, without a call where the row has the cell.
const Cell& CellOf(const CellRow& row, int col) {
    return static_cast<size_t>(col) < row.Size() ? row[static_cast<size_t>(col)] : row.At(col);
}

// The marks of the links in the rung's second row, in column order; the topmost row that has
// an element left of the link (R) or right of it (L) decides, the left cell first.
void CollectLinkMarks(const RungGrid& grid, IndexRange rung, LinkMarks& marks) {
    if (rung.first + 1 >= LineCount)
        return;
    const CellRow& second = grid.rows[1];
    const auto occupied = [&grid](int row, int col) {
        return CellOf(grid.rows[static_cast<size_t>(row)], col).Kind() != ElementKind::Empty;
    };
    for (int c = 0; c <= ColumnCount - 2; ++c) {
        if (!CellOf(second, c).HasLink())
            continue;
        for (int j = 1; j <= rung.last - rung.first; ++j) {
            if (occupied(j, c)) {
                marks.push_back({false, c});
                break;
            }
            if (occupied(j, c + 1)) {
                marks.push_back({true, c});
                break;
            }
        }
    }
}

// From the right: an optional trailing L mark, then alternately R and L marks; the marks
// passed over belong to branches nested inside a chosen pair. Without marks the look at the
// last one stops at index -1.
StageResult PairMarks(LinkMarks& marks) {
    if (marks.empty())
        return TranslationStop::AtIndex(-1);
    const long long n = static_cast<long long>(marks.size());
    long long start = n - 1;
    size_t kept = 0;
    if (marks.back().opens) {
        kept = 1;
        start = n - 2;
    }
    // The kept marks gather at the end of the list, the rightmost last: the place each takes
    // lies at or right of the mark looked at, so no mark is overwritten before it is read.
    bool seekingL = false;
    for (long long i = start; i >= 0; --i) {
        const LinkMark mark = marks[static_cast<size_t>(i)];
        if (seekingL == mark.opens) {
            marks[marks.size() - 1 - kept++] = mark;
            seekingL = !seekingL;
        }
    }
    marks.erase(marks.begin(), marks.end() - static_cast<long>(kept));
    return std::nullopt;
}

void SetBlocks(const LinkMarks& chosen, std::pmr::memory_resource* scratch,
               DeferredTextLists* lists) {
    std::pmr::vector<IndexRange> blocks(scratch);
    blocks.reserve(chosen.size() + 1);
    blocks.push_back({0, chosen[0].col});
    bool inParallel = chosen[0].opens;
    for (size_t t = 1; t < chosen.size(); ++t) {
        if (inParallel != chosen[t].opens) {
            blocks.push_back({chosen[t - 1].col + 1, chosen[t].col});
            inParallel = chosen[t].opens;
        }
    }
    blocks.push_back({chosen.back().col + 1, ColumnCount - 1});
    if (lists)
        lists->SetBlockRanges(blocks);
    else
        SetBlockRanges(blocks);
}

}  // namespace

StageResult TryAnalyseRungBlocks(int k, const RungGrid& grid, DeferredTextLists* lists) {
    const IndexRange rung = ListItem(RungRowRanges, k);
    if (rung.first == rung.last)
        return std::nullopt;
    ScratchArena<1024> arena;
    LinkMarks marks(arena.Resource());
    CollectLinkMarks(grid, rung, marks);
    if (StageResult stop = PairMarks(marks))
        return stop;
    SetBlocks(marks, arena.Resource(), lists);
    return std::nullopt;
}

void AnalyseRungBlocks(int k, const RungGrid& grid) {
    RaiseStop(TryAnalyseRungBlocks(k, grid));
}

void AnalyseRungBlocks(int k) {
    const IndexRange rung = ListItem(RungRowRanges, k);
    if (rung.first != rung.last)
        AnalyseRungBlocks(k, ReadRungGrid(rung));
}

}  // namespace vornlet
