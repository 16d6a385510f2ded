// The statement grid: listed rows read as numbered statements until a cell is typed into
// them, and rows cut off come back empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/compiler/ListingGrid.h"

namespace vornlet {
namespace {

// Checks what a grid shows after a listing is written, typed into, cut short or replaced. Each
// test builds its own ListingGrid, fills it from compiled statements or plain lines, changes it
// with SetCell or SetRowCount, and reads it back through RowOf or Cell. Row 0 is the header, so
// the statement numbered n sits in row n + 1. Cell and SetCell take the column first and the row
// second.
std::vector<std::string> RowOf(const ListingGrid& grid, int row) {
    std::vector<std::string> cells;
    for (int col = 0; col < ListingGrid::kColumnCount; ++col)
        cells.push_back(grid.Cell(col, row));
    return cells;
}

using Cells = std::vector<std::string>;

// A line that does not read is reported as a failure but its statement is still added, so the list
// keeps one entry per line.
StatementList Statements(const std::vector<std::string>& lines) {
    StatementList statements;
    for (const std::string& line : lines) {
        CompiledStatement statement;
        EXPECT_TRUE(ReadStatementLine(line, statement)) << line;
        statements.Add(statement);
    }
    return statements;
}

const StatementList kThree = Statements({"LD X000", "OUT T000 K10", "END"});

TEST(ListingGridTest, TypingIntoAListedRowKeepsItsOtherCells) {
    ListingGrid grid;
    grid.WriteListing(kThree);
    // Column 3 is the second operand, so K10 becomes K20 while the row's number, mnemonic and T000
    // stay.
    grid.SetCell(3, 2, "K20");
    grid.SetCell(5, 1, "");
    grid.SetCell(4, 3, "X");
    EXPECT_EQ(RowOf(grid, 1), (Cells{"0", "LD", "X000", "", "", ""}));
    EXPECT_EQ(RowOf(grid, 2), (Cells{"1", "OUT", "T000", "K20", "", ""}));
    EXPECT_EQ(RowOf(grid, 3), (Cells{"2", "END", "", "", "X", ""}));
    grid.SetCell(0, 1, "");
    EXPECT_EQ(RowOf(grid, 1), (Cells{"", "LD", "X000", "", "", ""}));
}

TEST(ListingGridTest, ListedRowsCutOffComeBackEmpty) {
    ListingGrid grid;
    grid.WriteListing(kThree);
    grid.SetCell(2, 2, "typed");
    // Two rows are the header and row 1, so rows 2 and 3 are dropped, typed text included, before
    // the grid grows to rows 0 to 4.
    grid.SetRowCount(2);
    grid.SetRowCount(5);
    EXPECT_EQ(RowOf(grid, 1), (Cells{"0", "LD", "X000", "", "", ""}));
    for (int row = 2; row < 5; ++row)
        EXPECT_EQ(RowOf(grid, row), Cells(6)) << "row " << row;
    EXPECT_EQ(grid.Cell(0, 5), "");
}

TEST(ListingGridTest, ANewListingReplacesTypedRowsButNotTheHeader) {
    ListingGrid grid;
    grid.SetCell(1, 0, "Op");
    grid.WriteListing(kThree);
    // Adds rows 4 and 5 below the three listed ones; the six lines written later overwrite both
    // and grow the grid to seven rows with the header.
    grid.SetRowCount(6);
    grid.SetCell(1, 5, "beyond");
    grid.SetCell(2, 1, "X009");
    grid.WriteListingLines({"LD X001", "AND X002", "OR X003", "OUT Y000", "NOP", "END"});
    EXPECT_EQ(RowOf(grid, 0), (Cells{"No.", "Op", "Data...", "...", "...", "..."}));
    EXPECT_EQ(RowOf(grid, 1), (Cells{"0", "LD", "X001", "", "", ""}));
    EXPECT_EQ(RowOf(grid, 5), (Cells{"4", "NOP", "", "", "", ""}));
    EXPECT_EQ(RowOf(grid, 6), (Cells{"5", "END", "", "", "", ""}));
    EXPECT_EQ(grid.RowCount(), 7);
}

TEST(ListingGridTest, FiveOperandsAnywhereLeaveTheGridAsItWas) {
    ListingGrid grid;
    grid.WriteListing(kThree);
    // The line with five operands comes second, after one that fits the four operand columns, so
    // the unchanged rows show that nothing was written before the throw.
    const std::vector<std::string> wide = {"LD X000", "ADD D000 D001 D002 D003 D004",
                                           "ADD D000 D001 D002 D003", "END"};
    EXPECT_THROW(grid.WriteListingLines(wide), ListIndexError);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(RowOf(grid, 2), (Cells{"1", "OUT", "T000", "K10", "", ""}));
    grid.WriteListingLines({"ADD D000 D001 D002 D003", "END"});
    EXPECT_EQ(RowOf(grid, 1), (Cells{"0", "ADD", "D000", "D001", "D002", "D003"}));
}

TEST(ListingGridTest, RowsAreNumberedFromZeroUnderTheHeader) {
    StatementList many;
    for (int n = 0; n < 100001; ++n)
        many.Add(BareStatement(Op::Anb));
    ListingGrid grid;
    grid.WriteListing(many);
    EXPECT_EQ(grid.Cell(0, 1), "0");
    // 100001 statements carry the numbers 0 to 100000, and the row after the last one reads as
    // empty.
    EXPECT_EQ(grid.Cell(0, 100001), "100000");
    EXPECT_EQ(grid.Cell(1, 100001), "ANB");
    EXPECT_EQ(grid.Cell(0, 100002), "");
}

// Lines the pipeline writes as they stand (BuildListing) show their words, whatever they are.
TEST(ListingGridTest, LinesShowTheirWordsAndAreNoCompiledStatement) {
    ListingGrid grid;
    // A run of blanks or a tab counts as one separator, so T000 and K10 land in neighbouring
    // columns.
    grid.WriteListingLines({"LD ", "OUT  T000\tK10", "END"});
    EXPECT_EQ(RowOf(grid, 1), (Cells{"0", "LD", "", "", "", ""}));
    EXPECT_EQ(RowOf(grid, 2), (Cells{"1", "OUT", "T000", "K10", "", ""}));
    EXPECT_EQ(grid.ShownStatement(1), nullptr);
    grid.WriteListing(kThree);
    ASSERT_NE(grid.ShownStatement(2), nullptr);
    EXPECT_EQ(StatementText(*grid.ShownStatement(2)), "OUT T000 K10");
    grid.SetCell(3, 2, "K20");
    // One typed cell is enough for the row to give no statement. The header and row 4, just past
    // the listing, give none either.
    EXPECT_EQ(grid.ShownStatement(2), nullptr);
    EXPECT_EQ(grid.ShownStatement(0), nullptr);
    EXPECT_EQ(grid.ShownStatement(4), nullptr);
}

}  // namespace
}  // namespace vornlet
