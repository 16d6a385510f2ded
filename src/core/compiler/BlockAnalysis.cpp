// Block analysis: link marks (an R mark at column c closes branches to its left, an L mark
// opens branches to its right), their pairing from the right, and the block ranges between
// the chosen marks.
#include "compiler/BlockAnalysis.h"

#include <algorithm>
#include <vector>

#include "compiler/Compiler.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"

namespace vornlet {

namespace {

struct LinkMark {
    bool opens = false;  // an L mark; an R mark closes
    int col = 0;
};

// The marks of the links in the rung's second row, in column order; the topmost row that has
// an element left of the link (R) or right of it (L) decides, the left cell first.
std::vector<LinkMark> CollectLinkMarks(const RungGrid& grid, IndexRange rung) {
    std::vector<LinkMark> marks;
    if (rung.first + 1 >= LineCount)
        return marks;
    const CellRow& second = grid.rows[1];
    const auto occupied = [&grid](int row, int col) {
        return grid.At(row, col).Kind() != ElementKind::Empty;
    };
    for (int c = 0; c <= ColumnCount - 2; ++c) {
        if (!second.At(c).HasLink())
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
    return marks;
}

// From the right: an optional trailing L mark, then alternately R and L marks; the marks
// passed over belong to branches nested inside a chosen pair.
std::vector<LinkMark> PairMarks(const std::vector<LinkMark>& marks) {
    const long long n = static_cast<long long>(marks.size());
    std::vector<LinkMark> kept;
    long long start = n - 1;
    if (ListItem(marks, n - 1).opens) {
        kept.push_back(marks.back());
        start = n - 2;
    }
    bool seekingL = false;
    for (long long i = start; i >= 0; --i) {
        const LinkMark& mark = marks[static_cast<size_t>(i)];
        if (seekingL == mark.opens) {
            kept.push_back(mark);
            seekingL = !seekingL;
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace

void AnalyseRungBlocks(int k, const RungGrid& grid) {
    const IndexRange rung = ListItem(RungRowRanges, k);
    if (rung.first == rung.last)
        return;
    const std::vector<LinkMark> chosen = PairMarks(CollectLinkMarks(grid, rung));
    std::vector<IndexRange> blocks;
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
    SetBlockRanges(std::move(blocks));
}

void AnalyseRungBlocks(int k) {
    const IndexRange rung = ListItem(RungRowRanges, k);
    if (rung.first != rung.last)
        AnalyseRungBlocks(k, ReadRungGrid(rung));
}

}  // namespace vornlet
