// Drawing with the keyboard in the real main window: the element keys, where the cursor goes
// after a placement, Escape and refused operands in the command window, and the keys that
// move the cursor and add lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include "MainWindowFixture.h"
#include "SheetTestAccess.h"
#include "core/sheet/LadderSheet.h"
#include "gui/command/CommandWindow.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;

class KeyboardEntryTest : public MainWindowFixture {
protected:
    // A key typed to the sheet, which has the keyboard, as a person types it.
    void SheetKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form1().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
        form1().ScrollBox1->setFocus();
        QTest::keyClick(form1().ScrollBox1, key, modifiers);
    }
    void TypeCommand(const char* text) {
        QTest::keyClicks(form2().Edit1(), QString::fromLatin1(text));
        QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    }
};

struct ElementKeyCase {
    const char* name;
    Qt::Key key;
    int kind;
    const char* text;  // typed into the command window; nullptr: placed at once
    int cellCol;       // where the element lands, from the cursor at (2, 0)
    std::string cell;
    int nextCol;  // the cursor afterwards
    int nextRow;
};

void PrintTo(const ElementKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ElementKeyTest : public KeyboardEntryTest,
                       public ::testing::WithParamInterface<ElementKeyCase> {};

// Two lines, the cursor at column 2 of the first: a contact sends it on to column 3, an
// output to the start of the second line.
TEST_P(ElementKeyTest, PlacesItsElementAndMovesTheCursorOn) {
    const ElementKeyCase& c = GetParam();
    EmptyLines(2);
    PressCell(2, 0);
    SheetKey(c.key);
    EXPECT_EQ(PendingKind, KindOf(c.kind));
    if (c.text != nullptr) {
        ASSERT_TRUE(form2().isVisible());
        TypeCommand(c.text);
    }
    EXPECT_FALSE(form2().isVisible());
    EXPECT_EQ(GetCell(c.cellCol, 0), c.cell);
    EXPECT_EQ(CursorCol, c.nextCol);
    EXPECT_EQ(CursorRow, c.nextRow);
    EXPECT_EQ(form1().UndoStack()->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ElementKeyTest,
    ::testing::Values(
        ElementKeyCase{"N_NormallyOpen", Qt::Key_N, 4, "x000", 2, "4@0&0@X000&0&0&0@0", 3, 0},
        ElementKeyCase{"C_NormallyClosed", Qt::Key_C, 5, "x001", 2, "5@0&0@X001&0&0&0@0", 3, 0},
        ElementKeyCase{"R_RisingEdge", Qt::Key_R, 6, "m010", 2, "6@0&0@M010&0&0&0@0", 3, 0},
        ElementKeyCase{"F_FallingEdge", Qt::Key_F, 7, "x002", 2, "7@0&0@X002&0&0&0@0", 3, 0},
        ElementKeyCase{"I_Inv", Qt::Key_I, 2, nullptr, 2, "2@0&0@0&0&0&0@0", 2, 0},
        ElementKeyCase{"O_Coil", Qt::Key_O, 8, "y000", 11, "8@0&0@Y000&0&0&0@0", 0, 1},
        ElementKeyCase{"O_TimerCoil", Qt::Key_O, 8, "t000,k50", 11, "8@0&0@T000&K50&0&0@0", 0, 1},
        ElementKeyCase{"S_OutputInstruction", Qt::Key_S, 9, "set,y001", 11, "9@0&0@SET&Y001&0&0@0",
                       0, 1},
        ElementKeyCase{"1_CompareEqual", Qt::Key_1, 10, "d000,k5", 2, "10@0&0@D000&K5&0&0@0", 3, 0},
        ElementKeyCase{"2_CompareGreater", Qt::Key_2, 11, "d000,k5", 2, "11@0&0@D000&K5&0&0@0", 3,
                       0},
        ElementKeyCase{"3_CompareLess", Qt::Key_3, 12, "d000,k5", 2, "12@0&0@D000&K5&0&0@0", 3, 0},
        ElementKeyCase{"4_CompareNotEqual", Qt::Key_4, 13, "d000,k5", 2, "13@0&0@D000&K5&0&0@0", 3,
                       0},
        ElementKeyCase{"5_CompareLessEqual", Qt::Key_5, 14, "d000,k5", 2, "14@0&0@D000&K5&0&0@0", 3,
                       0},
        ElementKeyCase{"6_CompareGreaterEqual", Qt::Key_6, 15, "d000,k5", 2, "15@0&0@D000&K5&0&0@0",
                       3, 0},
        ElementKeyCase{"B_FunctionBox", Qt::Key_B, 16, "MOV,D000,D001", 11,
                       "16@0&0@MOV&D000&D001&0@0", 0, 1},
        ElementKeyCase{"Space_HorizontalLine", Qt::Key_Space, 1, nullptr, 2, "1@0&0@0&0&0&0@0", 2,
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each element's key shows in its menu entry and its toolbar button's tooltip.
TEST_F(KeyboardEntryTest, ElementMenuShowsEachKey) {
    QStringList entries;
    for (QAction* action : form1().findChild<QMenu*>(QStringLiteral("Element1"))->actions()) {
        if (action->isSeparator())
            continue;
        const QString key = action->shortcut().isEmpty()
                                ? action->text().section(u'\t', 1)
                                : action->shortcut().toString(QKeySequence::PortableText);
        entries << action->text().section(u'\t', 0, 0) + u'=' + key;
    }
    EXPECT_EQ(entries.join(u'|').toStdString(),
              "Normally open contact=N|Normally closed contact=C|Rising edge contact=R|"
              "Falling edge contact=F|Vertical link=\\|Horizontal line=Space|INV=I|Coil=O|"
              "Output instruction=S|Delete=Del|Compare contact ==1|Compare contact >=2|"
              "Compare contact <=3|Compare contact <>=4|Compare contact <==5|"
              "Compare contact >==6|Function box=B");
}

// Typed into the register grid, a letter stays a letter of the grid.
TEST_F(KeyboardEntryTest, ElementKeysActOnlyWhileTheSheetHasTheKeyboard) {
    form1().ToolButton22Click();
    form1().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
    form1().StringGrid1->setFocus();
    form1().StringGrid1->setCurrentCell(0, 0);
    QTest::keyClick(form1().StringGrid1, Qt::Key_N);
    EXPECT_FALSE(form2().isVisible());
    EXPECT_EQ(PendingKind, ElementKind::Empty);
}

// Keys that edit a text keep to the grid's cell editor; only the arrows move the sheet's
// cursor from there too.
TEST_F(KeyboardEntryTest, InsertHomeEndAndDownAtTheEndLeaveTheSheetFromTheRegisterGrid) {
    form1().ToolButton22Click();
    form1().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
    PutCursorCol(5);
    form1().StringGrid1->setFocus();
    for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown,
                              Qt::Key_Down, Qt::Key_Space}) {
        QTest::keyClick(form1().StringGrid1, key);
    }
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(CursorCol, 5);
    // Space still places its line, as it always has, and the grid keeps the keyboard.
    EXPECT_EQ(GetCell(5, 0), "1@0&0@0&0&0&0@0");
    EXPECT_TRUE(form1().StringGrid1->hasFocus() ||
                form1().StringGrid1->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(KeyboardEntryTest, EscapeClosesTheCommandWindowWithoutAChange) {
    SheetKey(Qt::Key_N);
    ASSERT_TRUE(form2().isVisible());
    QTest::keyClicks(form2().Edit1(), QStringLiteral("x000"));
    QTest::keyClick(form2().Edit1(), Qt::Key_Escape);
    EXPECT_FALSE(form2().isVisible());
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    EXPECT_EQ(CursorCol, 0);
    // The keyboard is the sheet's again.
    EXPECT_EQ(QApplication::focusWidget(), form1().ScrollBox1);
}

struct RefusalCase {
    const char* name;
    Qt::Key key;
    const char* text;
    std::string hint;
    const char* mended;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedOperandTest : public KeyboardEntryTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

// The window stays open with the text and says why on its hint line; nothing is placed.
TEST_P(RefusedOperandTest, StaysOpenWithTheReasonOnTheHintLine) {
    const RefusalCase& c = GetParam();
    SheetKey(c.key);
    TypeCommand(c.text);
    EXPECT_TRUE(form2().isVisible());
    EXPECT_EQ(form2().Panel1()->text().toStdString(), c.hint);
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    // Mended, the same window places it.
    form2().Edit1()->clear();
    TypeCommand(c.mended);
    EXPECT_FALSE(form2().isVisible());
    EXPECT_EQ(form1().UndoStack()->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Operands, RefusedOperandTest,
    ::testing::Values(RefusalCase{"InputBeyondTheRange", Qt::Key_N, "x999",
                                  "Refused:> \"X999\" is out of range (000 to 255)", "x255"},
                      RefusalCase{"NoSuchDevice", Qt::Key_O, "q12",
                                  "Refused:> \"q12\" is not a device", "y012"},
                      RefusalCase{"CoilOnAnInput", Qt::Key_O, "x000",
                                  "Refused:> OUT cannot write X000 (an input)", "m000"},
                      RefusalCase{"CompareOnABit", Qt::Key_1, "x000,k5",
                                  "Refused:> LD= cannot read X000", "d000,k5"},
                      RefusalCase{"BoxIntoAConstant", Qt::Key_B, "MOV,D000,K5",
                                  "Refused:> MOV cannot write K5 (a constant)", "MOV,K5,D000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveKeyCase {
    const char* name;
    int col, row;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedCol, expectedRow;
};

void PrintTo(const MoveKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveKeyTest : public KeyboardEntryTest, public ::testing::WithParamInterface<MoveKeyCase> {};

// Thirty lines: row 30 is the END row.
TEST_P(MoveKeyTest, MovesTheCursor) {
    const MoveKeyCase& c = GetParam();
    EmptyLines(30);
    PutCursorCol(c.col);
    PutCursorRow(c.row);
    SheetKey(c.key, c.modifiers);
    EXPECT_EQ(CursorCol, c.expectedCol);
    EXPECT_EQ(CursorRow, c.expectedRow);
    EXPECT_EQ(LineCount, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MoveKeyTest,
    ::testing::Values(MoveKeyCase{"CtrlHome", 5, 20, Qt::Key_Home, Qt::ControlModifier, 0, 0},
                      MoveKeyCase{"CtrlEnd", 5, 3, Qt::Key_End, Qt::ControlModifier, 0, 29},
                      MoveKeyCase{"CtrlEndFromTheEndRow", 5, 30, Qt::Key_End, Qt::ControlModifier,
                                  0, 29},
                      MoveKeyCase{"Home", 5, 3, Qt::Key_Home, Qt::NoModifier, 0, 3},
                      MoveKeyCase{"End", 5, 3, Qt::Key_End, Qt::NoModifier, 11, 3},
                      MoveKeyCase{"EndOnTheEndRow", 5, 30, Qt::Key_End, Qt::NoModifier, 5, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The view moves a page with the cursor, and the cursor stays where it was on the screen.
TEST_F(KeyboardEntryTest, PageDownAndUpMoveTheCursorWithTheView) {
    EmptyLines(100);
    PutCursorCol(4);
    PutCursorRow(2);
    QScrollBar* bar = form1().ScrollBox1->verticalScrollBar();
    const int page = bar->pageStep();
    ASSERT_GT(page, 3);
    ASSERT_EQ(bar->value(), 0);
    SheetKey(Qt::Key_PageDown);
    EXPECT_EQ(CursorRow, 2 + page);
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(bar->value(), page);
    SheetKey(Qt::Key_PageDown);
    EXPECT_EQ(CursorRow, 2 + 2 * page);
    EXPECT_EQ(bar->value(), 2 * page);
    SheetKey(Qt::Key_PageUp);
    EXPECT_EQ(CursorRow, 2 + page);
    EXPECT_EQ(bar->value(), page);
    SheetKey(Qt::Key_PageUp);
    SheetKey(Qt::Key_PageUp);
    EXPECT_EQ(CursorRow, 0);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(KeyboardEntryTest, DownOnTheLastLineAddsALineAsOneUndoableStep) {
    EmptyLines(2);
    SetCell(4, 1, "4@0&0@X000&0&0&0@0");
    PutCursorCol(4);
    PutCursorRow(1);
    SheetKey(Qt::Key_Down);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(LadderSheet.back(), EmptyRowText());
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(CursorRow, 2);
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), 4);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(GetCell(4, 1), "4@0&0@X000&0&0&0@0");
    // From the END row Down still does nothing.
    PutCursorRow(2);
    SheetKey(Qt::Key_Down);
    EXPECT_EQ(LineCount, 2);
}

TEST_F(KeyboardEntryTest, InsertAddsALineAtTheCursor) {
    EmptyLines(2);
    SetCell(0, 1, "4@0&0@X000&0&0&0@0");
    PutCursorCol(3);
    PutCursorRow(1);
    SheetKey(Qt::Key_Insert);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(LadderSheet[1], EmptyRowText());
    EXPECT_EQ(GetCell(0, 2), "4@0&0@X000&0&0&0@0");
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(form1().UndoStack()->count(), 1);
}

// A rung typed from the keyboard alone, its lines added with Down, compiles.
TEST_F(KeyboardEntryTest, ARungTypedWithKeysOnlyCompiles) {
    SheetKey(Qt::Key_N);
    TypeCommand("x000");
    SheetKey(Qt::Key_C);
    TypeCommand("x001");
    SheetKey(Qt::Key_O);
    TypeCommand("y000");
    EXPECT_EQ(CursorCol, 2);
    for (int col = 2; col < 11; ++col) {
        SheetKey(Qt::Key_Space);
        SheetKey(Qt::Key_Right);
    }
    SheetKey(Qt::Key_Home);
    SheetKey(Qt::Key_Down);
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(CursorRow, 1);
    SheetKey(Qt::Key_F9);
    EXPECT_EQ(form1().LastCompileSummary().statements, 4);
}

}  // namespace
}  // namespace vornlet
