// Rung segmentation: classifying the sheet's rows into break rows and continuation rows.
#include "compiler/RungSegmentation.h"

#include <algorithm>

#include "compiler/Compiler.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

bool IsVerticalLink(const std::vector<std::string>& list, int row, int col) {
    if (row >= LineCount)
        return false;
    if (IsSheet(list))
        return SheetCells(row).HasLink(col);
    const TextItems cells(ListItem(list, row), ';', ItemsThrough(col));
    return CellHasLink(cells.At(col));
}

bool CellHasLink(std::string_view cellText) {
    ItemStore store;
    return ParseCell(cellText, store).HasLink();
}

namespace {

enum class RowClass { Blank, Full, Other };

// Reads each cell's kind and link as GetElementKind and IsVerticalLink would, from the cells
// the sheet keeps.
RowClass ClassifyRow(const RowCells& cells) {
    bool anyOccupied = false;
    bool anyEmpty = false;
    bool anyLink = false;
    for (int c = 0; c < ColumnCount; ++c) {
        const bool occupied = cells.Kind(c) != ElementKind::Empty;
        const bool link = cells.HasLink(c);
        anyOccupied = anyOccupied || occupied;
        anyEmpty = anyEmpty || !occupied;
        anyLink = anyLink || link;
    }
    if (!anyOccupied && !anyLink)
        return RowClass::Blank;
    if (!anyEmpty && !anyLink)
        return RowClass::Full;
    return RowClass::Other;
}

}  // namespace

void SegmentRungs() {
    std::vector<int> breakRows;
    for (int r = 0; r < LineCount; ++r) {
        if (ClassifyRow(SheetCells(r)) != RowClass::Other)
            breakRows.push_back(r);
    }
    std::vector<IndexRange> ranges;
    ranges.reserve(std::max<size_t>(breakRows.size(), 1));
    const int lastRow = LineCount - 1;
    if (breakRows.empty())
        ranges.push_back({0, lastRow});
    for (size_t i = 0; i < breakRows.size(); ++i) {
        const int b = breakRows[i];
        if (i + 1 == breakRows.size()) {
            ranges.push_back({b, lastRow});
            continue;
        }
        const int next = breakRows[i + 1];
        ranges.push_back({b, next - b == 1 ? b : next - 1});
    }
    SetRungRanges(std::move(ranges));
}

}  // namespace vornlet
