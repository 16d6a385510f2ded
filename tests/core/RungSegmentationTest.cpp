// Rung segmentation and block analysis on their own.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/BlockAnalysis.h"
#include "core/compiler/RungSegmentation.h"

namespace vornlet::testing {
namespace {

// Drives rung segmentation and then block analysis through small drawn sheets, comparing the text
// ranges they leave in the shared lists RungRanges and BlockRanges. The steps pass no data
// directly: BuildSheet sets up the sheet, SegmentRungs splits its rows into rungs, and
// AnalyseRungBlocks splits the columns of one rung, named by its index, so the calls must come in
// that order. The tests put known entries in a list before a step runs, which shows whether that
// step replaces the list or leaves it alone.
struct SegmentCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> rungRanges;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case name in
    // failure messages instead of the object's raw bytes.
    friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
};

class SegmentRungsCase : public CompilerTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentRungsCase, GivesTheRanges) {
    BuildSheet(GetParam().sheet);
    // The old entry must be gone afterwards, so a SegmentRungs that appended to the list would
    // fail every case.
    RungRanges = {"stale"};
    SegmentRungs();
    EXPECT_EQ(RungRanges, GetParam().rungRanges);
}

// A range is "first.last" in sheet rows, both inclusive. A blank row, or a full row without a
// link, starts a rung that runs to the row before the next such row. In the second sheet rows 0,
// 1, 2, 3 and 5 do so, while row 4 carries a link and joins row 3, giving "3.4". With no such row
// the whole sheet is one range, so zero rows give "0.-1".
INSTANTIATE_TEST_SUITE_P(
    Sheets, SegmentRungsCase,
    ::testing::Values(
        SegmentCase{"StartSheet", {""}, {"0.0"}},
        SegmentCase{"FullBlankFullLinkedBlank",
                    {"X0 ~~ (Y0)", "X1 ~~ (Y1)", "", "X2 ~~ (Y2)", "X3|", ""},
                    {"0.0", "1.1", "2.2", "3.4", "5.5"}},
        SegmentCase{"RowsWithGapsJoinTheLastBreakRow",
                    {"X0 ~~ (Y0)", "", "X1 .. (Y1)", "X2 .. (Y2)"},
                    {"0.0", "1.3"}},
        SegmentCase{"RowsAboveTheFirstBreakRowBelongToNoRung", {"X0 .. (Y0)", ""}, {"1.1"}},
        SegmentCase{"NoBreakRow", {"X0 .. (Y0)", "X1|"}, {"0.1"}},
        SegmentCase{"FullRowWithALinkIsNoBreakRow", {"X0 ~~ (Y0)", "X1| ~~ (Y1)"}, {"0.1"}},
        SegmentCase{"ALinkAloneMakesARowNonBlank", {"X0 ~~ (Y0)", ".. .|"}, {"0.1"}},
        SegmentCase{"AdjacentBlankRows", {"", ""}, {"0.0", "1.1"}},
        SegmentCase{"SecondBlankRowIsTheLastBreakRow", {"", "", "X0 .. (Y0)"}, {"0.0", "1.2"}},
        SegmentCase{"EmptySheet", {}, {"0.-1"}}),
    [](const auto& info) { return info.param.name; });

// Block ranges count columns, not rows: both ends are inclusive, and together the blocks cover
// columns 0 to 11 without a gap.
struct BlockCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> blockRanges;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class AnalyseRungBlocksCase : public CompilerTest,
                              public ::testing::WithParamInterface<BlockCase> {};

TEST_P(AnalyseRungBlocksCase, GivesTheBlocks) {
    BuildSheet(GetParam().sheet);
    SegmentRungs();
    // Only rung 0 is analysed below, so a sheet that split into several rungs would test just part
    // of the drawing.
    ASSERT_EQ(RungRanges.size(), 1u);
    BlockRanges = {"stale"};
    AnalyseRungBlocks(0);
    EXPECT_EQ(BlockRanges, GetParam().blockRanges);
}

// A contact left of a link gives an R mark, one right of it an L mark, and a chosen mark ends a
// block at its own column. In OrInTheMiddle, X002 in column 1 lies right of the link in column 0
// (L~0) and left of the one in column 1 (R~1), so the cuts give 0.0, 1.1 and 2.11. An R directly
// followed by another R is passed over.
INSTANTIATE_TEST_SUITE_P(
    Rungs, AnalyseRungBlocksCase,
    ::testing::Values(
        BlockCase{"OrAtTheLeftRail", {"X000 ~~ (Y000)", "X001|"}, {"0.0", "1.11"}},
        BlockCase{"OrInTheMiddle", {"X000 X001 ~~ (Y000)", ".| X002|"}, {"0.0", "1.1", "2.11"}},
        BlockCase{"TwoCoils", {"X000 ~~ (Y000)", ".. .| (Y001)"}, {"0.10", "11.11"}},
        // Marks R~1, L~3, R~6, L~8: all chosen.
        BlockCase{"AlternatingMarksAreAllChosen",
                  {"X000 ~~ (Y000)", ". X1| . .| X4 X5 X6| . .| X9 . (Y001)"},
                  {"0.1", "2.3", "4.6", "7.8", "9.11"}},
        // Marks L~0, R~2, R~4: R~2 is passed over, nested inside the block 1 to 4.
        BlockCase{"NestedCloseIsPassedOver",
                  {"X000 ~~ (Y000)", ".| X1 X2| . X4| .. (Y001)"},
                  {"0.0", "1.4", "5.11"}},
        BlockCase{"LinkWithNothingBesideItGetsNoMark",
                  {"X000 ~~ (Y000)", "X001| . . .|"},
                  {"0.0", "1.11"}},
        // The link in column 3 is decided in the third row, left cell first: R~3 (as L~3 it
        // would give 0.0, 1.3, 4.11).
        BlockCase{"LowerRowDecidesWhenTheSecondRowIsEmptyThere",
                  {"X000 ~~ (Y000)", "X001| . . .|", ". . . X3 X4"},
                  {"0.3", "4.11"}},
        // Column 0 is decided in the second row as L~0, although the third row holds a
        // contact left of the link (as R~0 it would give 0.1, 2.3, 4.11).
        BlockCase{"TopmostDecidingRowWins",
                  {"X000 X001 ~~ (Y000)", ".| X002| . .|", "X9 . . . X3"},
                  {"0.0", "1.1", "2.3", "4.11"}},
        BlockCase{"TrailingLMarkIsKept", {"X000 ~~ (Y000)", ".. .| X1 - (Y001)"}, {"0.8", "9.11"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CompilerTest, OneRowRungLeavesTheBlocks) {
    BuildSheet({"X000 ~~ (Y000)"});
    SegmentRungs();
    // With a single row there is nothing in parallel to split, and the preset ranges must survive
    // the call unchanged, not be cleared.
    BlockRanges = {"0.3", "4.11"};
    AnalyseRungBlocks(0);
    EXPECT_EQ(BlockRanges, (std::vector<std::string>{"0.3", "4.11"}));
}

TEST_F(CompilerTest, RungWithoutALinkInItsSecondRowFails) {
    // The blank row opens the rung and both rows with gaps join it, so the rung's second row is
    // the X000 line, which has no link.
    BuildSheet({"", "X000 .. (Y000)", "X001 .. (Y001)"});
    SegmentRungs();
    ASSERT_EQ(RungRanges, std::vector<std::string>{"0.2"});
    BlockRanges = {"stale"};
    EXPECT_EQ(ErrorOf([] { AnalyseRungBlocks(0); }), "List index out of bounds (-1)");
    // The failure comes before the list is touched, so the entries from before the call remain.
    EXPECT_EQ(BlockRanges, std::vector<std::string>{"stale"});
}

TEST_F(CompilerTest, IsVerticalLinkIsBoundedByLineCount) {
    const std::vector<std::string> rows = BuildRows({"X0|", "X1|"});
    // The one-line sheet sets the line count to 1, while rows holds two lines. Row 1 therefore
    // reads as unlinked although its first cell carries a link.
    BuildSheet({""});
    EXPECT_TRUE(IsVerticalLink(rows, 0, 0));
    EXPECT_FALSE(IsVerticalLink(rows, 1, 0));
    EXPECT_FALSE(IsVerticalLink(rows, 0, 1));
    // The column is not bounded that way: 12 is one past the last cell and raises the list error
    // instead of returning false.
    EXPECT_EQ(ErrorOf([&rows] { IsVerticalLink(rows, 0, 12); }), "List index out of bounds (12)");
}

}  // namespace
}  // namespace vornlet::testing
