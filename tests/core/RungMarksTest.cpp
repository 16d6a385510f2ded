// The margin's rung marks worked out from the check of a real sheet: which rungs carry one,
// their rows, tool tips and click targets, and where the marks lie in the view's pixels.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/CheckedCompile.h"
#include "core/view/RungMarks.h"

namespace vornlet::testing {
namespace {

// Turns the rung reports of a check into margin marks and compares their rows, tips and targets,
// then tests the lookups by row range and by pixel and the bars' geometry. Reports and tips number
// lines from 1, while marks number rows from 0. The lookup and geometry tests share the fixed
// marks of SpacedMarks and need no sheet.
class RungMarksTest : public CompilerTest {};

// One rung of each outcome: kept (line 1), rewritten (lines 2 and 3, two contacts side by
// side) and refused (line 4, no output).
const std::vector<std::string> kEachOutcome = {
    "X000 ~~ (Y000)",
    "X001 X007 ~~ (Y001)",
    "X014| X010|",
    "X002 ~~ X003",
};

TEST_F(RungMarksTest, RewrittenAndRefusedRungsAreMarkedKeptOnesAreNot) {
    BuildSheet(kEachOutcome);
    const std::vector<RungMark> marks = MarksOfReports(CheckLadder());
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, RungMarkKind::Rewritten);
    EXPECT_EQ(marks[0].firstRow, 1);
    EXPECT_EQ(marks[0].lastRow, 2);
    EXPECT_EQ(marks[0].tip,
              "Rung at lines 2 to 3: rewritten. The listing differs from the drawing's reading "
              "and was written to match the diagram.");
    EXPECT_EQ(marks[1].kind, RungMarkKind::Refused);
    EXPECT_EQ(marks[1].firstRow, 3);
    EXPECT_EQ(marks[1].lastRow, 3);
    EXPECT_EQ(marks[1].tip, "Rung at lines 4 to 4: refused: the rung has no output");
}

TEST_F(RungMarksTest, ARefusalGoesToItsCellOrElseToTheRungsFirstCell) {
    RungReport atCell{3, 4, RungOutcome::Refused, RungError("box", "line 4 has a gap", 3, 4, 5, 3)};
    RungReport nowhere{6, 7, RungOutcome::Refused, RungError("box", "too long", 6, 7, -1, -1)};
    const std::vector<RungMark> marks = MarksOfReports(std::vector{nowhere, atCell});
    ASSERT_EQ(marks.size(), 2u);
    // Ordered by row, whatever the order of the reports.
    EXPECT_EQ(marks[0].firstRow, 2);
    EXPECT_EQ(marks[0].targetCol, 5);
    EXPECT_EQ(marks[0].targetRow, 3);
    EXPECT_EQ(marks[1].firstRow, 5);
    EXPECT_EQ(marks[1].targetCol, 0);
    EXPECT_EQ(marks[1].targetRow, 5);
    EXPECT_EQ(marks[1].tip, "Rung at lines 6 to 7: refused: too long");
}

TEST_F(RungMarksTest, AnEmptySheetIsMarkedOnItsEndRow) {
    BuildSheet({});
    const std::vector<RungMark> marks = MarksOfReports(CheckLadder());
    // Even without a line there is one mark, on row 0, so the refusal has a place to be shown and
    // clicked.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].firstRow, 0);
    EXPECT_EQ(marks[0].lastRow, 0);
    EXPECT_EQ(marks[0].tip, "Rung at lines 1 to 1: refused: the sheet has no lines");
}

TEST_F(RungMarksTest, ASheetThatCannotBeCutIntoRungsIsMarkedAtItsFirstUnreadableCell) {
    BuildSheet({"X000 ~~ (Y000)", "X001 ~~ (Y001)", "X002 x@0&0@0&0&0&0@0 ~~ (Y002)"});
    // The check throws instead of returning reports, so the mark is made from the message alone.
    // It is asserted first because the tip is built from it.
    const std::string message = ErrorOf([] { CheckLadder(); });
    ASSERT_EQ(message, "'x' is not a valid integer value");
    const std::vector<RungMark> marks = MarksOfUncheckedSheet(message);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, RungMarkKind::Refused);
    EXPECT_EQ(marks[0].firstRow, 2);
    EXPECT_EQ(marks[0].lastRow, 2);
    // The unreadable cell is the second in its row, hence column 1; the two sound rows above get
    // no mark.
    EXPECT_EQ(marks[0].targetCol, 1);
    EXPECT_EQ(marks[0].targetRow, 2);
    EXPECT_EQ(marks[0].tip, "The sheet cannot be checked: 'x' is not a valid integer value");
}

// Marks on rows 1-2, 5 and 9-11.
std::vector<RungMark> SpacedMarks() {
    // Only the middle mark is given a kind. The others keep the default, which the bar test
    // expects to be drawn narrow. The marks are in row order, as MarksOfReports gives them.
    std::vector<RungMark> marks(3);
    marks[0].firstRow = 1, marks[0].lastRow = 2;
    marks[1].firstRow = marks[1].lastRow = 5;
    marks[1].kind = RungMarkKind::Refused;
    marks[2].firstRow = 9, marks[2].lastRow = 11;
    return marks;
}

TEST_F(RungMarksTest, MarksInRowsAreThoseThatMeetThem) {
    const std::vector<RungMark> marks = SpacedMarks();
    struct Case {
        int first, last;
        size_t begin, count;
    };
    // An empty answer still has a position, that of the first mark ending at or after the first
    // row asked for. Rows 3 to 4 give begin 1, as the mark on row 5 is next, and rows 12 to 40
    // give 3, the end of the list.
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{0, 1, 0, 1}, Case{2, 5, 0, 2}, Case{3, 4, 1, 0}, Case{6, 8, 2, 0},
          Case{11, 40, 2, 1}, Case{12, 40, 3, 0}, Case{0, 100, 0, 3}}) {
        const std::span<const RungMark> shown = MarksInRows(marks, c.first, c.last);
        EXPECT_EQ(shown.size(), c.count) << c.first << " to " << c.last;
        // Subtracting the pointers is valid only because the span looks into marks itself; a copy
        // would break it.
        EXPECT_EQ(shown.data() - marks.data(), static_cast<long>(c.begin))
            << c.first << " to " << c.last;
    }
}

TEST_F(RungMarksTest, AMarkAnswersLeftOfTheRailOnEachOfItsRows) {
    const std::vector<RungMark> marks = SpacedMarks();
    EXPECT_EQ(MarkAt(marks, 0, 41), &marks[0]);
    // Rows are 41 pixels high, so y 122 is the last pixel of row 2 and 123 already belongs to row
    // 3. Across, x 0 to 22 answers.
    EXPECT_EQ(MarkAt(marks, 22, 3 * 41 - 1), &marks[0]);
    EXPECT_EQ(MarkAt(marks, 23, 41), nullptr);  // the rail
    EXPECT_EQ(MarkAt(marks, 10, 40), nullptr);  // row 0
    EXPECT_EQ(MarkAt(marks, 10, 3 * 41), nullptr);
    EXPECT_EQ(MarkAt(marks, 10, 5 * 41 + 20), &marks[1]);
    EXPECT_EQ(MarkAt(marks, -1, 5 * 41 + 20), nullptr);
    EXPECT_EQ(MarkAt(marks, 10, 11 * 41 + 40), &marks[2]);
    EXPECT_EQ(MarkAt(marks, 10, 12 * 41), nullptr);
}

TEST_F(RungMarksTest, BarsStandInTheMarginBesideTheirRowsRefusedOnesWider) {
    const std::vector<RungMark> marks = SpacedMarks();
    const MarkBar rewritten = BarOfMark(marks[0]);
    EXPECT_EQ(rewritten.x, 3);
    EXPECT_EQ(rewritten.width, 3);
    // A bar keeps 2 pixels clear at either end of its rows. Rows 1 to 2 cover y 41 to 122, so the
    // bar starts at 43 and is 82 - 4 = 78 high, which leaves a gap between the bars of
    // neighbouring rungs.
    EXPECT_EQ(rewritten.y, 41 + 2);
    EXPECT_EQ(rewritten.height, 2 * 41 - 4);
    const MarkBar refused = BarOfMark(marks[1]);
    EXPECT_EQ(refused.x, 3);
    // Twice the width from the same left edge: the bar covers x 3 to 8, well inside the 23 pixels
    // that answer a click.
    EXPECT_EQ(refused.width, 6);
    EXPECT_EQ(refused.y, 5 * 41 + 2);
    EXPECT_EQ(refused.height, 41 - 4);
}

}  // namespace
}  // namespace vornlet::testing
