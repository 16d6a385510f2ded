// Clearing cells, wiring lines, inserting and deleting lines, moving and copying cells, and
// the modifier-click transfer.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "core/base/Errors.h"
#include "core/sheet/EditOperations.h"

namespace vornlet {
namespace {

// Runs the edit operations on the global sheet and compares the complete rows afterwards, so a
// change in a neighbouring cell shows as well. Tests load rows with UseSheet, place the cursor
// where an operation reads it, call the operation and then look at the sheet, the line count and
// the drag state. HookRecorder collects the repaints, view heights and pointer shapes requested on
// the way. Operations that cannot be carried out are expected either to do nothing or to throw
// ListIndexError, in both cases with the sheet as it was.
const std::string kContact = "4@0&0@X000&0&0&0@0";
// Differs from kContact in the 3 of its second part, the link; the transfer tests tell by it
// whether a link travelled along.
const std::string kLinkedContact = "4@3&0@X000&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";
const std::string kEmpty(EmptyCellText);
const std::string kWire(HLineCellText);

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { StartSheetModule(); }
    // GoogleTest builds a new fixture object for each test, so the recorded calls start from none.
    HookRecorder hooks;
};

// The row must equal a wholly empty one: a link left behind in column 3 would still draw or
// connect something, though no element is there.
TEST_F(EditTest, DeleteElementEmptiesTheCellLinkIncludedAndRepaints) {
    UseSheet({RowWith({}), RowWith({{3, kLinkedContact}})});
    DeleteElement(3, 1);
    EXPECT_EQ(LadderSheet[1], EmptyRowText());
    EXPECT_EQ(hooks.repaints, 1);
}

// With one line on the sheet, row 1 is the end row and row 7 lies below it. Neither has a text to
// change, and no repaint is asked for.
TEST_F(EditTest, DeleteElementRefusesTheEndRowAndBelowSilently) {
    UseSheet({RowWith({{3, kContact}})});
    DeleteElement(3, 1);
    DeleteElement(3, 7);
    EXPECT_EQ(LadderSheet, std::vector<std::string>{RowWith({{3, kContact}})});
    EXPECT_EQ(hooks.repaints, 0);
}

struct AutoLineCase {
    const char* name;
    // Loaded as row 1 beneath an empty row 0, which must stay empty.
    std::string row;
    std::string expected;
};

class AutoLineTest : public EditTest, public ::testing::WithParamInterface<AutoLineCase> {};

TEST_P(AutoLineTest, WiresEveryEmptyCell) {
    UseSheet({EmptyRowText(), GetParam().row});
    AutoLineRow(1);
    EXPECT_EQ(LadderSheet[1], GetParam().expected);
    EXPECT_EQ(LadderSheet[0], EmptyRowText());
    EXPECT_EQ(hooks.repaints, 1);
}

// map::emplace leaves a key that is already there alone, so the given cells win over the wire.
// WiresFrom(0, 11, {{4, kLinkedContact}}) yields eleven wires and the contact in column 4.
std::map<int, std::string> WiresFrom(int first, int last, std::map<int, std::string> cells) {
    for (int c = first; c <= last; ++c)
        cells.emplace(c, kWire);
    return cells;
}

// A cell counts as empty by its kind 0 alone, so one that holds nothing but a link is overwritten
// and the link goes. Kind 77 is not 0 and stays, known or not. Column 11 is wired too when no
// output stands there.
INSTANTIATE_TEST_SUITE_P(
    Rows, AutoLineTest,
    ::testing::Values(AutoLineCase{"ContactAndCoilKeepTheirCells",
                                   RowWith({{0, kContact}, {11, kCoil}}),
                                   RowWith(WiresFrom(1, 10, {{0, kContact}, {11, kCoil}}))},
                      AutoLineCase{"OnlyAContactAlsoFillsTheLastColumn", RowWith({{0, kContact}}),
                                   RowWith(WiresFrom(1, 11, {{0, kContact}}))},
                      AutoLineCase{"LinkOnAnEmptyCellIsLost", RowWith({{4, "0@3&0@0&0&0&0@0"}}),
                                   RowWith(WiresFrom(0, 11, {}))},
                      AutoLineCase{"LinkedContactKeepsItsLink", RowWith({{4, kLinkedContact}}),
                                   RowWith(WiresFrom(0, 11, {{4, kLinkedContact}}))},
                      AutoLineCase{"UnknownKindStays", RowWith({{2, "77@0&0@0&0&0&0@0"}}),
                                   RowWith(WiresFrom(0, 11, {{2, "77@0&0@0&0&0&0@0"}}))}),
    [](const auto& info) { return info.param.name; });

TEST_F(EditTest, AutoLineOnTheEndRowDoesNothing) {
    // Lines are numbered from 0, so LineCount is the row just under the last line, the end row.
    AutoLineRow(LineCount);
    EXPECT_EQ(LadderSheet[0], EmptyRowText());
    EXPECT_EQ(hooks.repaints, 0);
}

TEST_F(EditTest, AutoLineBelowTheEndRowOrOnADamagedLineFailsAndChangesNothing) {
    // Row 1 has two cells where a full row has twelve, so the access to index 2 fails, and that is
    // the number in the message.
    UseSheet({RowWith({{0, kContact}}), "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0"});
    const auto before = LadderSheet;
    EXPECT_THROW(AutoLineRow(5), ListIndexError);
    try {
        // Caught by hand because EXPECT_THROW would check the type but not the text.
        AutoLineRow(1);
        FAIL();
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_EQ(LadderSheet, before);
    EXPECT_EQ(hooks.repaints, 0);
}

struct LineCase {
    const char* name;
    // The operation takes no arguments: it finds its row through the cursor, which the test sets
    // beforehand.
    void (*operation)();
    std::vector<std::string> sheet;
    int cursorRow;
    std::vector<std::string> expected;  // empty with changed == false: as before
    bool changed;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineOperationTest : public EditTest, public ::testing::WithParamInterface<LineCase> {};

// The cursor must stay on its row even when the lines around it shift. Refused operations must not
// report a new height either.
TEST_P(LineOperationTest, KeepsHeightLineCountAndSheetTogether) {
    const LineCase& c = GetParam();
    UseSheet(c.sheet);
    PutCursorRow(c.cursorRow);
    c.operation();
    const auto& expected = c.changed ? c.expected : c.sheet;
    EXPECT_EQ(LadderSheet, expected);
    EXPECT_EQ(LineCount, static_cast<int>(expected.size()));
    EXPECT_EQ(CursorRow, c.cursorRow);
    if (c.changed) {
        // One row of 41 for each line and one more for the end row: two lines after an insertion
        // give 123. Comparing with a vector of one element also shows that the height was sent
        // exactly once.
        EXPECT_EQ(hooks.viewHeights, std::vector<int>{(LineCount + 1) * 41});
    } else {
        EXPECT_TRUE(hooks.viewHeights.empty());
    }
}

const std::string kContactRow = RowWith({{0, kContact}});
const std::string kCoilRow = RowWith({{11, kCoil}});

// Insertion puts the new line at the cursor and pushes that row down; on the end row, where the
// cursor row equals the number of lines, it appends. Deletion does nothing on the end row and
// never takes the last remaining line, while an empty sheet can still gain its first line by
// insertion.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineOperationTest,
    ::testing::Values(
        LineCase{"InsertOnEndRowOfStartSheet",
                 InsertLine,
                 {EmptyRowText()},
                 1,
                 {EmptyRowText(), EmptyRowText()},
                 true},
        LineCase{"InsertOnRowZeroMovesTheContactDown",
                 InsertLine,
                 {kContactRow},
                 0,
                 {EmptyRowText(), kContactRow},
                 true},
        LineCase{"InsertBetweenTwoLines",
                 InsertLine,
                 {kContactRow, kCoilRow},
                 1,
                 {kContactRow, EmptyRowText(), kCoilRow},
                 true},
        LineCase{"InsertIntoAnEmptySheet", InsertLine, {}, 0, {EmptyRowText()}, true},
        LineCase{"InsertBelowTheEndRowDoesNothing", InsertLine, {kContactRow}, 3, {}, false},
        LineCase{"DeleteKeepsASingleLine", DeleteLine, {kContactRow}, 0, {}, false},
        LineCase{"DeleteKeepsTheEndRow", DeleteLine, {kContactRow, kCoilRow}, 2, {}, false},
        LineCase{"DeleteFirstLine", DeleteLine, {kContactRow, kCoilRow}, 0, {kCoilRow}, true},
        LineCase{"DeleteLastLine",
                 DeleteLine,
                 {kContactRow, EmptyRowText(), kCoilRow},
                 2,
                 {kContactRow, EmptyRowText()},
                 true},
        LineCase{"DeleteInAnEmptySheetDoesNothing", DeleteLine, {}, 0, {}, false}),
    [](const auto& info) { return info.param.name; });

struct MoveCase {
    const char* name;
    std::vector<std::string> sheet;
    // The mode is 0 for a copy, which leaves the source alone, and 1 for a move, which empties it.
    int srcCol, srcRow, dstCol, dstRow, mode;
    std::vector<std::string> expected;
};

class MoveCellTest : public EditTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveCellTest, WritesTheExpectedSheet) {
    const MoveCase& c = GetParam();
    UseSheet(c.sheet);
    MoveCell(c.srcCol, c.srcRow, c.dstCol, c.dstRow, c.mode);
    EXPECT_EQ(LadderSheet, c.expected);
    // MoveCell leaves repainting to its caller.
    EXPECT_EQ(hooks.repaints, 0);
}

// An element arrives without its link, except in column 11, where the field is carried over.
// Moving a cell onto itself must leave the element there, so the source cannot be emptied after
// the destination is stored. Destinations on the end row or in column 12 are passed over without
// an exception, and the source then keeps its element even in a move.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveCellTest,
    ::testing::Values(MoveCase{"CopyArrivesWithoutLinkAndSourceKeepsIt",
                               {EmptyRowText(), RowWith({{2, kLinkedContact}})},
                               2,
                               1,
                               5,
                               1,
                               0,
                               {EmptyRowText(), RowWith({{2, kLinkedContact}, {5, kContact}})}},
                      MoveCase{"MoveEmptiesTheSource",
                               {EmptyRowText(), RowWith({{2, kLinkedContact}})},
                               2,
                               1,
                               5,
                               0,
                               1,
                               {RowWith({{5, kContact}}), EmptyRowText()}},
                      MoveCase{
                          "LastColumnKeepsTheLinkField",
                          {EmptyRowText(), RowWith({{2, kLinkedContact}})},
                          2,
                          1,
                          11,
                          1,
                          0,
                          {EmptyRowText(), RowWith({{2, kLinkedContact}, {11, kLinkedContact}})}},
                      MoveCase{"OntoItselfRemovesTheLinkOnly",
                               {EmptyRowText(), RowWith({{2, kLinkedContact}})},
                               2,
                               1,
                               2,
                               1,
                               1,
                               {EmptyRowText(), RowWith({{2, kContact}})}},
                      MoveCase{"AnyElementToAnyColumn",
                               {RowWith({{11, kCoil}})},
                               11,
                               0,
                               0,
                               0,
                               1,
                               {RowWith({{0, kCoil}})}},
                      MoveCase{"DestinationOnTheEndRowIsRefused",
                               {RowWith({{2, kContact}})},
                               2,
                               0,
                               3,
                               1,
                               1,
                               {RowWith({{2, kContact}})}},
                      MoveCase{"DestinationBeyondTheLastColumnIsRefused",
                               {RowWith({{2, kContact}})},
                               2,
                               0,
                               12,
                               0,
                               1,
                               {RowWith({{2, kContact}})}}),
    [](const auto& info) { return info.param.name; });

// The three attempts are a source row that is gone, a destination row whose text is empty, and
// column -1. The last one throws, unlike column 12, which is refused quietly.
TEST_F(EditTest, MoveFromAVanishedRowOrToADamagedRowFailsBeforeAnythingIsStored) {
    UseSheet({RowWith({{2, kContact}}), ""});
    const auto before = LadderSheet;
    EXPECT_THROW(MoveCell(2, 4, 3, 0, 1), ListIndexError);
    // The source must survive a destination that cannot take the element.
    EXPECT_THROW(MoveCell(2, 0, 3, 1, 1), ListIndexError);
    EXPECT_THROW(MoveCell(2, 0, -1, 0, 1), ListIndexError);
    EXPECT_EQ(LadderSheet, before);
}

struct Press {
    int col, row;
    PressButton button;
    unsigned modifiers;
    // Defaulted so that ordinary presses can be written with four values.
    bool doubleClick = false;
};

class ModifierClickTest : public EditTest {
protected:
    // The base SetUp starts the sheet module, so it has to run before the rows are loaded.
    void SetUp() override {
        EditTest::SetUp();
        UseSheet({RowWith({{2, kLinkedContact}}), EmptyRowText()});
    }
    // ModifierClick is given no position; it works on the cursor cell, so the cursor is placed
    // before each press.
    void Run(const std::vector<Press>& presses) {
        for (const Press& p : presses) {
            PutCursorCol(p.col);
            PutCursorRow(p.row);
            ModifierClick(p.button, p.modifiers, p.doubleClick);
        }
    }
};

const PressButton kLeft = PressButton::Left;

// Shift takes (2,0) as the source, and the two Ctrl clicks copy from it to (5,0) and (7,1), both
// without the link. The pointer changes once on arming and not on the copies.
TEST_F(ModifierClickTest, ShiftArmsCtrlCopiesAndStaysArmedPlainClickDisarms) {
    Run({{2, 0, kLeft, ShiftKey}, {5, 0, kLeft, CtrlKey}, {7, 1, kLeft, CtrlKey}});
    EXPECT_TRUE(DragPending);
    EXPECT_EQ(LadderSheet[0], RowWith({{2, kLinkedContact}, {5, kContact}}));
    EXPECT_EQ(LadderSheet[1], RowWith({{7, kContact}}));
    EXPECT_EQ(hooks.pointers, std::vector<PointerShape>{PointerShape::Drag});
    Run({{9, 1, kLeft, 0}});
    EXPECT_FALSE(DragPending);
    EXPECT_EQ(hooks.pointers.back(), PointerShape::Default);
    // After the plain click no source is armed, so the Ctrl and Alt clicks that follow must leave
    // the sheet alone.
    const auto sheet = LadderSheet;
    Run({{9, 1, kLeft, CtrlKey}, {10, 1, kLeft, AltKey}});
    EXPECT_EQ(LadderSheet, sheet);
}

// The move uses the source up: it ends the drag by itself, and the pointer goes back to its
// default without a further click.
TEST_F(ModifierClickTest, AltMovesOnceAndDisarms) {
    Run({{2, 0, kLeft, ShiftKey}, {4, 1, kLeft, AltKey}});
    EXPECT_FALSE(DragPending);
    EXPECT_EQ(LadderSheet[0], EmptyRowText());
    EXPECT_EQ(LadderSheet[1], RowWith({{4, kContact}}));
    EXPECT_EQ(hooks.pointers,
              (std::vector<PointerShape>{PointerShape::Drag, PointerShape::Default}));
}

// The new source (0,1) is an empty cell, so the Alt click moves emptiness to (5,0) and row 0 looks
// as before. Had the first source remained, the contact would have left column 2.
TEST_F(ModifierClickTest, SecondShiftReplacesTheSource) {
    Run({{2, 0, kLeft, ShiftKey}, {0, 1, kLeft, ShiftKey}, {5, 0, kLeft, AltKey}});
    EXPECT_EQ(DragSourceCol, 0);
    EXPECT_EQ(DragSourceRow, 1);
    EXPECT_EQ(LadderSheet[0], RowWith({{2, kLinkedContact}}));
}

struct DisarmCase {
    const char* name;
    Press press;
};

class DisarmTest : public ModifierClickTest, public ::testing::WithParamInterface<DisarmCase> {};

// The Shift press in front arms the drag, so the press under test starts from a pending transfer
// and must end it without touching a cell.
TEST_P(DisarmTest, DisarmsWithoutTransfer) {
    Run({{2, 0, kLeft, ShiftKey}, GetParam().press});
    EXPECT_FALSE(DragPending);
    EXPECT_EQ(hooks.pointers.back(), PointerShape::Default);
    EXPECT_EQ(LadderSheet,
              (std::vector<std::string>{RowWith({{2, kLinkedContact}}), EmptyRowText()}));
}

// A transfer needs the left button, a single click and exactly one modifier: Shift with Ctrl, or
// Alt with another one, counts as none of the actions. The sheet has two lines, so row 2 in the
// last case is the end row; the Alt click there moves nothing but still disarms.
INSTANTIATE_TEST_SUITE_P(
    Presses, DisarmTest,
    ::testing::Values(DisarmCase{"PlainLeft", {5, 0, kLeft, 0}},
                      DisarmCase{"Right", {5, 0, PressButton::Right, 0}},
                      DisarmCase{"CtrlRight", {5, 0, PressButton::Right, CtrlKey}},
                      DisarmCase{"Middle", {5, 0, PressButton::Middle, 0}},
                      DisarmCase{"ShiftDoubleClick", {5, 0, kLeft, ShiftKey, true}},
                      DisarmCase{"CtrlDoubleClick", {5, 0, kLeft, CtrlKey, true}},
                      DisarmCase{"ShiftCtrl", {5, 0, kLeft, ShiftKey | CtrlKey}},
                      DisarmCase{"AltWithAnotherModifier", {5, 0, kLeft, AltKey | OtherModifier}},
                      DisarmCase{"AltOnTheEndRowMovesNothing", {5, 2, kLeft, AltKey}}),
    [](const auto& info) { return info.param.name; });

// Unlike the Alt click on the end row, this one keeps the drag armed with its old source (2,0) and
// sends no second pointer change.
TEST_F(ModifierClickTest, ShiftOnTheEndRowChangesNothing) {
    Run({{2, 0, kLeft, ShiftKey}, {4, 2, kLeft, ShiftKey}});
    EXPECT_TRUE(DragPending);
    EXPECT_EQ(DragSourceCol, 2);
    EXPECT_EQ(DragSourceRow, 0);
    EXPECT_EQ(hooks.pointers.size(), 1u);
}

TEST_F(ModifierClickTest, AltAfterTheSourceRowVanishedFailsDisarmedAndUnchanged) {
    Run({{2, 1, kLeft, ShiftKey}});
    // The source was armed in row 1, and the sheet now has row 0 alone, so the remembered place no
    // longer exists.
    UseSheet({RowWith({{2, kContact}})});
    const auto before = LadderSheet;
    // Row 0 is a valid destination, which leaves the missing source as the cause of the exception.
    PutCursorRow(0);
    EXPECT_THROW(ModifierClick(kLeft, AltKey, false), ListIndexError);
    // The drag has to be ended before the move is tried; otherwise the exception would leave it
    // armed on a row that is gone.
    EXPECT_FALSE(DragPending);
    EXPECT_EQ(LadderSheet, before);
}

}  // namespace
}  // namespace vornlet
