// Cell geometry of the ladder view and the mouse hit test.
#include <gtest/gtest.h>

#include "SheetTestAccess.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {
namespace {

// Pins the pixel layout of the ladder view and the way a click moves the cursor. Columns are 51
// pixels apart after a margin of 25, and rows are 41 apart, so column 11 starts at 25 + 11 * 51 =
// 586. The hit tests set the global sheet and cursor first and read the result back from the
// cursor.
TEST(SheetGeometry, CellCornersAndWire) {
    StartSheetModule();
    EXPECT_EQ(CellLeft(0), 25);
    EXPECT_EQ(CellLeft(11), 586);
    EXPECT_EQ(CellLeft(11) + 50, 636);
    EXPECT_EQ(CellTop(1), 41);
    EXPECT_EQ(WireY(0), 22);
    EXPECT_EQ(WireY(3), 145);
}

struct HitCase {
    const char* name;
    int x, y;
    int col, row;      // expected cursor, starting from (7, 0)
    bool hits = true;  // false: no cell, the press leaves the cursor
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class HitTestCellTest : public ::testing::TestWithParam<HitCase> {};

// The hit test only names the cell; the press moves the cursor there, and the sheet itself is
// never touched by it.
TEST_P(HitTestCellTest, NamesTheCellThePressMovesTheCursorTo) {
    StartSheetModule();
    PutRows(std::vector<std::string>(3, EmptyRowText()));
    PutCursor(7, 0);
    const HitCase& c = GetParam();
    const std::optional<CursorCell> cell = HitTestCell(c.x, c.y);
    EXPECT_EQ(cell.has_value(), c.hits);
    EXPECT_EQ(CursorCol, 7);
    EXPECT_EQ(CursorRow, 0);
    if (cell)
        Document().MoveCursor(*cell);
    EXPECT_EQ(CursorCol, c.col);
    EXPECT_EQ(CursorRow, c.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestCellTest,
                         ::testing::Values(HitCase{"LeftMarginIsColumnZero", 10, 5, 0, 0},
                                           HitCase{"FirstPixelOfMargin", 0, 50, 0, 1},
                                           HitCase{"ColumnZeroReachesX75", 75, 5, 0, 0},
                                           HitCase{"ColumnOneFromX76", 76, 5, 1, 0},
                                           HitCase{"LastPixelOfLastColumn", 636, 90, 11, 2},
                                           HitCase{"RightRailChangesNothing", 637, 90, 7, 0, false},
                                           HitCase{"FarRightChangesNothing", 700, 90, 7, 0, false},
                                           HitCase{"EndRowBand", 300, 3 * 41 + 5, 5, 3},
                                           HitCase{"RowNotLimited", 300, 10 * 41, 5, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet
