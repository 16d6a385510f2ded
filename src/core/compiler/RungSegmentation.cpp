// Rung segmentation: classifying the sheet's rows into break rows and continuation rows.
#include "core/compiler/RungSegmentation.h"

#include <algorithm>

#include "core/codec/CellCodec.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

// Sorts sheet rows into blank, full and other ones, and cuts the sheet into row ranges at the
// first two kinds. SegmentRungs flags each row through StartsRung, RungRangesOf turns the flags
// into ranges, and SetRungRanges stores them. The link tests read the cells the sheet keeps when
// given the sheet itself, and split and parse the row's text for other lists.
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
    // The loop has no early exit, so a cell that cannot be read still raises after the row's class
    // is settled.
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

bool StartsRung(int row) {
    return ClassifyRow(SheetCells(row)) != RowClass::Other;
}

// Flags 1,0,0,1,0 with lastRow 4 give {0,2} and {3,4}. Flags 0,1,0 with lastRow 2 give only {1,2},
// leaving row 0 out. With no flag set, one range covers 0 to lastRow.
std::vector<IndexRange> RungRangesOf(std::span<const uint8_t> startsRung, int lastRow) {
    std::vector<IndexRange> ranges;
    int first = -1;  // the start of the rung being read
    for (int r = 0; r < static_cast<int>(startsRung.size()); ++r) {
        if (!startsRung[static_cast<size_t>(r)])
            continue;
        if (first >= 0)
            ranges.push_back({first, r - first == 1 ? first : r - 1});
        first = r;
    }
    ranges.push_back(first >= 0 ? IndexRange{first, lastRow} : IndexRange{0, lastRow});
    return ranges;
}

void SegmentRungs() {
    std::vector<uint8_t> startsRung(static_cast<size_t>(std::max(LineCount, 0)));
    for (int r = 0; r < LineCount; ++r)
        startsRung[static_cast<size_t>(r)] = StartsRung(r) ? 1 : 0;
    SetRungRanges(RungRangesOf(startsRung, LineCount - 1));
}

}  // namespace vornlet
