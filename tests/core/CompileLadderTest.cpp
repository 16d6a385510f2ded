// Whole sheets through every stage of the compiler: rung ranges, block ranges, intermediate
// code, the listing grid, and the failures that leave the grid as it was.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/base/Errors.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGrid.h"

namespace vornlet::testing {
namespace {

// Compiles whole sheets inside the test process and checks what each stage leaves in the
// compiler's shared state: the rung ranges, the block ranges, the intermediate code and the
// listing grid. A case gives the sheet and the expected content of each, or the error and how far
// the stages had come by then. The state outlives a compile, so the test first compiles a known
// sheet, and a failing case must leave that listing in the grid.
struct CompileCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> rungRanges;
    std::vector<std::string> blockRanges;
    std::vector<std::string> code;
    // The grid rows after the compile; unused when error is set.
    std::vector<std::string> listing;
    // Left empty, the case expects the compile to succeed. The default values here and below let a
    // case end after its listing.
    std::string error = {};
    // Set for the sheets after which the caption is expected to read "oneline " rather than stay
    // empty.
    bool oneLine = false;
    friend void PrintTo(const CompileCase& c, std::ostream* os) { *os << c.name; }
};

class CompileLadderCase : public CompilerTest, public ::testing::WithParamInterface<CompileCase> {};

// The sheet compiled before each case; every failing case must leave its listing in the grid
// and its rung ranges when segmentation itself fails.
const std::vector<std::string> kPreviousSheet = {"X100 ~~ (Y100)", "X101 ~~ (Y101)"};
// Five rows, which with the heading row make the count of 6 that a failing case must still find.
const std::vector<std::string> kPreviousListing = {"0 | LD | X100", "1 | OUT | Y100",
                                                   "2 | LD | X101", "3 | OUT | Y101", "4 | END"};

// Two compiles run in a row, the known sheet and then the case's own, so the checks show both what
// the second one replaced and what it left alone.
TEST_P(CompileLadderCase, GivesEveryStage) {
    const CompileCase& c = GetParam();
    BuildSheet(kPreviousSheet);
    CompileLadder();
    // Stops the case here if the first listing is wrong, since the checks for failing cases would
    // mean nothing without it.
    ASSERT_EQ(GridRows(), kPreviousListing);
    // Plants a value no compile would produce. If it is still there afterwards, the block analysis
    // stored no ranges for this sheet.
    BlockRanges = {"stale"};

    BuildSheet(c.sheet);
    // A copy, not a reference, so that any change the compile makes to the sheet shows up in the
    // comparison below.
    const auto sheetBefore = LadderSheet;
    // Turns the outcome into text, so that success, which is the empty string, and failure go
    // through the same comparison.
    const std::string error = ErrorOf(CompileLadder);

    EXPECT_EQ(error, c.error);
    // The ranges and the code are checked for failing cases too: they keep what was reached before
    // the error, and only the grid holds on to the earlier listing.
    EXPECT_EQ(RungRanges, c.rungRanges);
    EXPECT_EQ(BlockRanges, c.blockRanges);
    EXPECT_EQ(IntermediateCode, c.code);
    EXPECT_EQ(LadderSheet, sheetBefore);
    EXPECT_EQ(caption, c.oneLine ? "oneline " : "");
    if (c.error.empty()) {
        EXPECT_EQ(GridRows(), c.listing);
        // The heading row counts as well, so a listing of three statements gives 4.
        EXPECT_EQ(ListingRowCount(), static_cast<int>(c.listing.size()) + 1);
    } else {
        EXPECT_EQ(GridRows(), kPreviousListing);
        EXPECT_EQ(ListingRowCount(), 6);
    }
}

// Must equal the text planted in GivesEveryStage. It is expected where each rung is a single row,
// and where the compile fails before any block ranges are stored.
const std::string kStaleBlocks = "stale";

INSTANTIATE_TEST_SUITE_P(
    Sheets, CompileLadderCase,
    ::testing::Values(
        CompileCase{"StartSheet", {""}, {"0.0"}, {kStaleBlocks}, {"[ ]", "==="}, {"0 | END"}},
        CompileCase{"OneRowRung",
                    {"X000 ~~ (Y000)"},
                    {"0.0"},
                    {kStaleBlocks},
                    {"[ ]", "LD X000", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | OUT | Y000", "2 | END"}},
        CompileCase{"NormallyClosedContactAndTimer",
                    {"X001 /X002 ~~ (T000,K50)"},
                    {"0.0"},
                    {kStaleBlocks},
                    {"[ ]", "LD X001", "ANI X002", "OUT T000 K50", "==="},
                    {"0 | LD | X001", "1 | ANI | X002", "2 | OUT | T000 | K50", "3 | END"}},
        CompileCase{
            "BreakRowsBlankRowsAndALinkedContinuation",
            {"X000 ~~ (Y000)", "X001 ~~ (Y001)", "", "X002 ~~ (Y002)", "X003|", ""},
            {"0.0", "1.1", "2.2", "3.4", "5.5"},
            {"0.0", "1.11"},
            {"[ ]", "LD X000", "OUT Y000", "===", "[ ]", "LD X001", "OUT Y001", "===", "[ ]",
             "===", "[ ]", "LD X002", "OR X003", "---", "+++", "OUT Y002", "===", "[ ]", "==="},
            {"0 | LD | X000", "1 | OUT | Y000", "2 | LD | X001", "3 | OUT | Y001", "4 | LD | X002",
             "5 | OR | X003", "6 | OUT | Y002", "7 | END"}},
        CompileCase{"RowsWithGapsAndNoLinkFailInBlockAnalysis",
                    {"X000 ~~ (Y000)", "", "X001 .. (Y001)", "X002 .. (Y002)"},
                    {"0.0", "1.3"},
                    {kStaleBlocks},
                    {"[ ]", "LD X000", "OUT Y000", "===", "[ ]"},
                    {},
                    "Rung at lines 2 to 4 cannot be written as a statement list: line 3 has a "
                    "gap: the empty cell in column 2 opens the path to its output"},
        CompileCase{"RowAboveTheFirstBreakRowIsRefused",
                    {"X000 .. (Y000)", ""},
                    {"1.1"},
                    {kStaleBlocks},
                    {},
                    {},
                    "Rung at lines 1 to 1 cannot be written as a statement list: these lines "
                    "lie above the first rung and belong to no rung"},
        CompileCase{"NoBreakRowGivesOneRungOverTheWholeSheet",
                    {"X000 .. (Y000)", "X001|"},
                    {"0.1"},
                    {"0.0", "1.11"},
                    {"[ ]", "LD X000", "OR X001", "---"},
                    {},
                    "Rung at lines 1 to 2 cannot be written as a statement list: line 1 has a "
                    "gap: the empty cell in column 2 opens the path to its output"},
        CompileCase{"FullRowWithALinkContinuesTheRungAbove",
                    {"X000 ~~ (Y000)", "X001| ~~ (Y001)"},
                    {"0.1"},
                    {"0.0", "1.11"},
                    {"[ ]", "LD X000", "OR X001", "---", "MPS", "OUT Y000", "===", "MPP",
                     "OUT Y001", "==="},
                    {"0 | LD | X000", "1 | OR | X001", "2 | MPS", "3 | OUT | Y000", "4 | MPP",
                     "5 | OUT | Y001", "6 | END"}},
        CompileCase{
            "TwoCoils",
            {"X000 ~~ (Y000)", ".. .| (Y001)", ""},
            {"0.1", "2.2"},
            {"0.10", "11.11"},
            {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "OUT Y001",
             "===", "[ ]", "==="},
            {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | OUT | Y001", "5 | END"},
            "",
            true},
        CompileCase{
            "TwoCoilsBelowABlankRow",
            {"", "X000 ~~ (Y000)", ".. .| (Y001)"},
            {"0.0", "1.2"},
            {"0.10", "11.11"},
            {"[ ]", "===", "[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP",
             "OUT Y001", "==="},
            {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | OUT | Y001", "5 | END"},
            "",
            true},
        CompileCase{"ThreeCoils",
                    {"X000 ~~ (Y000)", ".. .| (Y001)", ".. .| (Y002)"},
                    {"0.2"},
                    {"0.10", "11.11"},
                    {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MRD", "OUT Y001",
                     "===", "MPP", "OUT Y002", "==="},
                    {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MRD", "4 | OUT | Y001",
                     "5 | MPP", "6 | OUT | Y002", "7 | END"},
                    "",
                    true},
        CompileCase{"OutputBranchWithItsOwnContact",
                    {"X000 ~~ (Y000)", ".. .| X001 - (Y001)"},
                    {"0.1"},
                    {"0.8", "9.11"},
                    {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "LD X001",
                     "OUT Y001", "==="},
                    {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | AND | X001",
                     "5 | OUT | Y001", "6 | END"},
                    "",
                    true},
        CompileCase{"OrAtTheLeftRail",
                    {"X000 ~~ (Y000)", "X001|"},
                    {"0.1"},
                    {"0.0", "1.11"},
                    {"[ ]", "LD X000", "OR X001", "---", "+++", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | OR | X001", "2 | OUT | Y000", "3 | END"}},
        CompileCase{"SeriesPartThenParallelPart",
                    {"X000 X001 ~~ (Y000)", ".| X002|"},
                    {"0.1"},
                    {"0.0", "1.1", "2.11"},
                    {"[ ]", "+++", "LD X000", "---", "LD X001", "OR X002", "ANB", "---", "+++",
                     "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | LD | X001", "2 | OR | X002", "3 | ANB", "4 | OUT | Y000",
                     "5 | END"},
                    "",
                    true},
        CompileCase{
            "OutputRowOfWiresOnlyBeforeAnotherRung",
            {"X000 ~~ (Y000)", ".. .| -", ""},
            {"0.1", "2.2"},
            {"0.10", "11.11"},
            {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "===", "[ ]", "==="},
            {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | END"},
            "",
            true},
        CompileCase{"OutputRowOfWiresOnlyInTheLastRungIsWrittenWithoutIt",
                    {"X000 ~~ (Y000)", ".. .| -"},
                    {"0.1"},
                    {"0.10", "11.11"},
                    {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "==="},
                    {"0 | LD | X000", "1 | OUT | Y000", "2 | END"},
                    "",
                    true},
        CompileCase{"LastOutputBlockOfWiresOnlyHasNoOutput",
                    {"X000 ~~ -", "X001|"},
                    {"0.1"},
                    {"0.0", "1.11"},
                    {"[ ]", "LD X000", "OR X001", "---", "+++", "==="},
                    {},
                    "Rung at lines 1 to 2 cannot be written as a statement list: the rung has "
                    "no output"},
        CompileCase{
            "NestingInTheTopBranch",
            {"X000 X001 X003 ~~ (Y000)", "X002| . .|", "X004 X005 X006|"},
            {"0.2"},
            {"0.2", "3.11"},
            {"[ ]", "LD X000", "OR X002", "AND X001", "AND X003", "LD X004", "AND X005", "AND X006",
             "ORB", "---", "+++", "OUT Y000", "==="},
            {"0 | LD | X000", "1 | OR | X002", "2 | AND | X001", "3 | AND | X003", "4 | LD | X004",
             "5 | AND | X005", "6 | AND | X006", "7 | ORB", "8 | OUT | Y000", "9 | END"}},
        CompileCase{"NestingInALowerBranch",
                    {"X000 X001 X002 ~~ (Y000)", "X003 X004 -|", "X005|"},
                    {"0.2"},
                    {"0.2", "3.11"},
                    {"[ ]", "LD X000", "AND X001", "AND X002", "LD X003", "OR X005", "AND X004",
                     "ORB", "---", "+++", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | AND | X001", "2 | AND | X002", "3 | LD | X003",
                     "4 | OR | X005", "5 | AND | X004", "6 | ORB", "7 | OUT | Y000", "8 | END"}},
        CompileCase{
            "LowerBranchStartingWithAWireIsRewritten",
            {"X000 X001 ~~ (Y000)", "- X003|"},
            {"0.1"},
            {"0.1", "2.11"},
            {"[ ]"},
            {"0 | LD | X000", "1 | AND | X001", "2 | OR | X003", "3 | OUT | Y000", "4 | END"}},
        CompileCase{"DamagedKindFieldFailsTheConversion",
                    {"X000 ~~ (Y000)", "x@0&0@0&0&0&0@0 ~~ (Y001)"},
                    {"0.0", "1.1"},
                    {kStaleBlocks},
                    {},
                    {},
                    "'x' is not a valid integer value"},
        CompileCase{"DamagedLinkFieldFailsTheConversion",
                    {"X000 ~~ (Y000)", "4@y&0@X1&0&0&0@0"},
                    {"0.0", "1.1"},
                    {kStaleBlocks},
                    {},
                    {},
                    "'y' is not a valid integer value"}),
    [](const auto& info) { return info.param.name; });

// Uses try and catch instead of EXPECT_THROW because the positions carried by the error are
// checked along with its text.
TEST_F(CompilerTest, EmptySheetIsRefusedAtItsFirstLine) {
    LoadSheet({});
    try {
        CompileLadder();
        // Reached only if nothing was thrown; without it the test would skip every check in the
        // handler and go on.
        FAIL() << "compiled";
    } catch (const RungError& e) {
        EXPECT_STREQ(e.what(),
                     "Rung at lines 1 to 1 cannot be written as a statement list: the sheet has "
                     "no lines");
        // Lines are counted from 1 and the fault's column and row from 0, so all four values point
        // at the first cell even though the sheet has none.
        EXPECT_EQ(e.FirstLine(), 1);
        EXPECT_EQ(e.LastLine(), 1);
        EXPECT_EQ(e.FaultCol(), 0);
        EXPECT_EQ(e.FaultRow(), 0);
    }
    EXPECT_EQ(RungRanges, std::vector<std::string>{"0.-1"});
    // The opening mark is already written when the sheet is refused, so the code is not empty
    // after this failure.
    EXPECT_EQ(IntermediateCode, std::vector<std::string>{"[ ]"});
    // No listing has been written yet, and the count in that state is 1.
    EXPECT_EQ(ListingRowCount(), 1);
}

// The second compile must start from cleared code; if it appended to the old, the code would come
// out twice as long.
TEST_F(CompilerTest, CompilingTwiceGivesTheSameListingFromAFreshCode) {
    BuildSheet({"X000 ~~ (Y000)", ".. .| (Y001)"});
    CompileLadder();
    // Both are copies, because the next compile rewrites the shared code and the grid.
    const auto code = IntermediateCode;
    const auto listing = GridRows();
    CompileLadder();
    EXPECT_EQ(IntermediateCode, code);
    EXPECT_EQ(GridRows(), listing);
}

// Goes from eight statements to three, so rows, cells or edits left over from the first listing
// would show.
TEST_F(CompilerTest, AShorterListingLeavesNoTraceOfTheLongerOne) {
    BuildSheet({"X000 ~~ (Y000)", ".. .| (Y001)", ".. .| (Y002)"});
    CompileLadder();
    // Column first, then row. Row 2 also exists in the shorter listing, so an edit that survived
    // would appear as a fourth field behind "1 | OUT | Y000".
    StatementGrid().SetCell(3, 2, "edited");
    BuildSheet({"X000 ~~ (Y000)"});
    CompileLadder();
    EXPECT_EQ(GridRows(), (std::vector<std::string>{"0 | LD | X000", "1 | OUT | Y000", "2 | END"}));
    // Three statements and the heading row; the rows of the longer listing are gone from the grid
    // itself, not just hidden from GridRows.
    EXPECT_EQ(StatementGrid().RowCount(), 4);
    EXPECT_EQ(StatementGrid().Cell(1, 0), "Cmd");
}

TEST_F(CompilerTest, TheReturnedListingIsTheOneWrittenIntoTheGrid) {
    BuildSheet({"X000 ~~ (Y000)", "", "X001 ~~ (T000,K50)"});
    const Listing listing = CompileLadder();
    // An assertion and not an expectation, since the next line follows the pointer.
    ASSERT_NE(StatementGrid().ShownStatement(4), nullptr);
    // Row 0 of the grid holds the headings, so grid row 4 shows the statement with index 3, here
    // OUT T000 K50.
    EXPECT_EQ(*StatementGrid().ShownStatement(4), listing.statements[3]);
    // The blank row has a range in the rung list but is not counted here, so two rungs remain. The
    // statement count below does include END: 2 + 2 + 1 = 5.
    EXPECT_EQ(listing.summary.rungs, 2);
    EXPECT_EQ(listing.summary.statements, 5);
    EXPECT_EQ(GridRows(),
              (std::vector<std::string>{"0 | LD | X000", "1 | OUT | Y000", "2 | LD | X001",
                                        "3 | OUT | T000 | K50", "4 | END"}));
    // The text lines carry no statement numbers and part the words with blanks, unlike the grid
    // rows above.
    EXPECT_EQ(ListingTextLines(listing),
              (std::vector<std::string>{"LD X000", "OUT Y000", "LD X001", "OUT T000 K50", "END"}));
}

// Each statement names the rung and the cell that wrote it; the block and stack instructions
// the rung alone, END nothing.
TEST_F(CompilerTest, EveryStatementNamesTheRungAndCellThatWroteIt) {
    // The sheet has four rungs over six rows, one of them blank, so that rung index and row index
    // drift apart: the timer stands in rung 2 but in row 3.
    BuildSheet({"X000 X001 ~~ (Y000)", "X002|", "", "/X003 X003 ~~ (T000,K50)",
                "X004 X005 X003 ~~ (Y001)", "X006| X007| .| ~~ (Y002)"});
    const Listing listing = CompileLadder();
    // Checked first because the rung numbers in the table below are indexes into this list.
    ASSERT_EQ(RungRanges, (std::vector<std::string>{"0.1", "2.2", "3.3", "4.5"}));
    // Pairs a statement's text with its source, given as rung, row and column, all counted from 0.
    struct Placed {
        std::string line;
        SourceCell source;
    };
    // The order follows the listing and not the rows: OR X002 from row 1 comes before AND X001
    // from row 0, because the parallel branch closes before the series contact. Outputs have
    // column 11, the last one. ANB, MPS and MPP have -1 for row and column since no single cell
    // stands for them, and END has -1 for the rung too.
    const std::vector<Placed> expected = {
        {"LD X000", {0, 0, 0}},       {"OR X002", {0, 1, 0}},   {"AND X001", {0, 0, 1}},
        {"OUT Y000", {0, 0, 11}},     {"LDI X003", {2, 3, 0}},  {"AND X003", {2, 3, 1}},
        {"OUT T000 K50", {2, 3, 11}}, {"LD X004", {3, 4, 0}},   {"OR X006", {3, 5, 0}},
        {"LD X005", {3, 4, 1}},       {"OR X007", {3, 5, 1}},   {"ANB", {3, -1, -1}},
        {"AND X003", {3, 4, 2}},      {"MPS", {3, -1, -1}},     {"OUT Y001", {3, 4, 11}},
        {"MPP", {3, -1, -1}},         {"OUT Y002", {3, 5, 11}}, {"END", {-1, -1, -1}}};
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(listing.statements.size(), expected.size())
        << ::testing::PrintToString(ListingTextLines(listing));
    for (size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(StatementText(listing.statements[n]), expected[n].line) << n;
        const SourceCell& source = listing.statements[n].source;
        EXPECT_EQ(source, expected[n].source)
            << expected[n].line << ": " << source.rung << " " << source.row << " " << source.col;
    }
}

// ListingRowCount is the grid's own row count once a listing stands in it; before that the grid
// shows its one empty row and the count is 1.
TEST_F(CompilerTest, ListingRowCountIsTheGridsRowCountOnceAListingIsWritten) {
    // A grid of its own, so that the counts do not depend on the one the compiler writes to.
    ListingGrid grid;
    // The heading row and one empty row. The next line shows that the empty row does not count as
    // a listing.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ListingRowCount(), 1);
    grid.WriteListingLines({"LD X000", "OUT Y000", "END"});
    // Three statements and the heading row make 4, and from here on both counts agree.
    EXPECT_EQ(grid.ListingRowCount(), 4);
    EXPECT_EQ(grid.RowCount(), 4);
    // Removing a row by hand lowers the listing's count as well, so the count is not a number
    // remembered from the last write.
    grid.SetRowCount(3);
    EXPECT_EQ(grid.ListingRowCount(), 3);
    // Five words do not fit the grid: nothing is written.
    EXPECT_THROW(grid.WriteListingLines({"ADD D000 D001 D002 D003 D004"}), ListIndexError);
    // The refused write changed neither the count nor the first operand, so the words are checked
    // before the grid is touched.
    EXPECT_EQ(grid.ListingRowCount(), 3);
    EXPECT_EQ(grid.Cell(2, 1), "X000");
    // Replaces the rows with a single statement: the heading row and END give 2, and the numbering
    // begins at 0 again.
    grid.WriteListing({BareStatement(Op::End)});
    EXPECT_EQ(grid.ListingRowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), "0");
    EXPECT_EQ(grid.Cell(1, 1), "END");
    // X000 stood in this cell before; a statement without operands has to blank the cell, not
    // leave it as it is.
    EXPECT_EQ(grid.Cell(2, 1), "");
}

// Text typed into the empty row the grid shows before its first listing is no part of the
// listing written over it.
TEST_F(CompilerTest, FirstListingReplacesTextTypedIntoTheEmptyRow) {
    ListingGrid grid;
    // Both columns lie beyond the number, instruction and operand that LD X000 fills, so writing
    // that statement would not overwrite them by itself.
    grid.SetCell(3, 1, "X005");
    grid.SetCell(5, 1, "K9");
    grid.WriteListingLines({"LD X000", "OUT Y000", "END"});
    // Runs to the last column of the grid, so it covers the two typed cells and everything around
    // them.
    for (int col = 3; col < ListingGrid::kColumnCount; ++col)
        EXPECT_EQ(grid.Cell(col, 1), "") << "column " << col;
    EXPECT_EQ(grid.Cell(2, 1), "X000");
}

// Compiles first so that there is something to clear; on unused state the checks would pass even
// if the start did nothing.
TEST_F(CompilerTest, StartIsOneRowCountAndAFreshGrid) {
    BuildSheet({"X000 ~~ (Y000)"});
    CompileLadder();
    // Resets the ranges, the code and the grid together.
    StartCompilerModule();
    EXPECT_EQ(ListingRowCount(), 1);
    EXPECT_TRUE(RungRanges.empty());
    EXPECT_TRUE(IntermediateCode.empty());
    // The heading row and the one empty row, the same state as a newly made grid. The headings
    // themselves must be there again, as the last check shows.
    EXPECT_EQ(StatementGrid().RowCount(), 2);
    EXPECT_EQ(StatementGrid().Cell(0, 1), "");
    EXPECT_EQ(StatementGrid().Cell(0, 0), "No.");
}

TEST_F(CompilerTest, TheListingChangeIsAnnouncedOnlyAfterASuccessfulCompile) {
    int announced = 0;
    // The callback adds to a local counter by reference, so each announcement during this test is
    // counted.
    Hooks().listingChanged = [&announced] { ++announced; };
    BuildSheet({"X000 ~~ (Y000)"});
    CompileLadder();
    // Exactly one announcement for one compile, however many statements the listing has.
    EXPECT_EQ(announced, 1);
    // Rows 2 and 3 both have a gap and no link, so the compile throws before a listing is written.
    BuildSheet({"", "X000 .. (Y000)", "X001 .. (Y001)"});
    EXPECT_THROW(CompileLadder(), RungError);
    // Still 1: the failed compile left the old listing in place, so there was no change to
    // announce.
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace vornlet::testing
