// Moving a rung's blocks to column 0: the row-by-row move gives what the cell-by-cell move
// gives, or declines and leaves it to the cell-by-cell move.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"

namespace vornlet::testing {
namespace {

struct MoveCase {
    const char* name;
    std::vector<std::string> rungRows;
    bool movedByRows;
    std::string error = {};
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class BlockMoveCase : public CompilerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BlockMoveCase, RowsAgreeWithCells) {
    const MoveCase& c = GetParam();
    const std::vector<std::pair<int, int>> blocks = {{0, 2}, {3, 3}, {4, 11}};
    std::vector<std::string> byCells(c.rungRows.size(), EmptyRowText());
    std::vector<std::string> byRows = byCells;
    bool regular = true;
    std::string cellsError;
    std::string rowsError;
    // Named copies, not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& block : blocks) {
        const int first = block.first;
        const int last = block.second;
        cellsError = ErrorOf([&] { MoveBlockByCells(c.rungRows, byCells, first, last); });
        const std::vector<std::string> before = byRows;
        regular = regular && MoveBlockByRows(c.rungRows, byRows, first, last);
        if (!regular) {
            EXPECT_EQ(byRows, before);
            rowsError = ErrorOf([&] { MoveBlockByCells(c.rungRows, byRows, first, last); });
        }
        EXPECT_EQ(byRows, byCells) << first << "." << last;
        EXPECT_EQ(rowsError, cellsError);
        if (!cellsError.empty())
            break;
    }
    EXPECT_EQ(regular, c.movedByRows);
    EXPECT_EQ(cellsError, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BlockMoveCase,
    ::testing::Values(
        MoveCase{"PlainRows", BuildRows({"X0 X1 X2| X3 ~~ (Y0)", ".| X4| . .| X5 .. (Y1)"}), true},
        MoveCase{"BlanksAroundCellsVanish",
                 {" 4@0&0@X0&0&0&0@0 ;" + BuildRow("- - - - - - - - - - (Y0)")},
                 true},
        MoveCase{
            "QuotedPlainCell", {"\"4@0&0@X0&0&0&0@0\";" + BuildRow("- - - - - - - - - - -")}, true},
        MoveCase{"QuotedCellHoldingADelimiter",
                 {"\"4@0&0@X0&0&0&0@0;1@0&0@0&0&0&0@0\";" + BuildRow("- - - - - - - - - - -")},
                 false},
        MoveCase{"QuotedCellHoldingABlank",
                 {"\"4@0&0@X0 &0&0&0@0\";" + BuildRow("- - - - - - - - - - -")},
                 false},
        MoveCase{
            "RowTooShort", {BuildRow("X0").substr(0, 40)}, false, "List index out of bounds (3)"}),
    [](const auto& info) { return info.param.name; });

struct HandedCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> workRows;
    std::vector<std::string> blockRanges;
    friend void PrintTo(const HandedCase& c, std::ostream* os) { *os << c.name; }
};

class WorkRowsCase : public CompilerTest, public ::testing::WithParamInterface<HandedCase> {};

// Whether a rung's blocks move as typed cells or as text, WorkRows ends holding the rows of the
// last block handed to translation.
TEST_P(WorkRowsCase, HoldTheLastBlockHandedOver) {
    LoadSheet(GetParam().sheet);
    IntermediateCode.clear();
    WorkRows = {"stale"};
    SegmentRungs();
    TranslateRungs();
    EXPECT_EQ(WorkRows, GetParam().workRows);
    EXPECT_EQ(BlockRanges, GetParam().blockRanges);
}

// A compile holds the texts back until it ends, and then they are what the rung by rung
// translation leaves: the last block handed over, and the last rung's block ranges.
TEST_P(WorkRowsCase, HoldTheLastBlockHandedOverAfterACompile) {
    LoadSheet(GetParam().sheet);
    WorkRows = {"stale"};
    BlockRanges = {"stale"};
    ErrorOf(CompileLadder);
    EXPECT_EQ(WorkRows, GetParam().workRows);
    EXPECT_EQ(BlockRanges, GetParam().blockRanges);
}

INSTANTIATE_TEST_SUITE_P(
    Rungs, WorkRowsCase,
    ::testing::Values(
        HandedCase{"OutputBlock",
                   BuildRows({"X000 ~~ (Y000)", ".. .| (Y001)"}),
                   BuildRows({"(Y000)", "(Y001)"}),
                   {"0.10", "11.11"}},
        // The output block starts with empty cells only, so the parallel block was the last.
        HandedCase{"ParallelBlockBeforeAnEmptyOutputBlock",
                   BuildRows({"X000 . ~~ (Y000)", "X001|"}),
                   BuildRows({"X000", "X001|"}),
                   {"0.0", "1.11"}},
        HandedCase{
            "RowsWithBlanksMoveAsText",
            {" 4@0&0@X000&0&0&0@0 ;" + BuildRow("- - - - - - - - - - (Y000)"), BuildRow("X001|")},
            BuildRows({"- - - - - - - - - - (Y000)", ""}),
            {"0.0", "1.11"}},
        // A one-row rung hands its row whole; the block ranges stay those of the rung before.
        HandedCase{"OneRowRungAfterAParallelRung",
                   BuildRows({"X000 ~~ (Y000)", "X001|", "X002 ~~ (Y002)"}),
                   BuildRows({"X002 ~~ (Y002)"}),
                   {"0.0", "1.11"}},
        // The output block, its rows moved to column 0, is the last block handed over.
        HandedCase{"ParallelRungAfterAOneRowRung",
                   BuildRows({"X002 ~~ (Y002)", "X000 X003 ~~ (Y000)", ". X001|"}),
                   BuildRows({"- - - - - - - - - (Y000)", ""}),
                   {"0.1", "2.11"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vornlet::testing
