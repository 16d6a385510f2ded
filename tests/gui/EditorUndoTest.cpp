// Undo and redo of every kind of change to the sheet, from the keys, the Edit menu and the
// toolbar, and the modified mark in the title following the history's clean state.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "core/sheet/EditOperations.h"
#include "gui/app/SheetEditCommand.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

// Both constants are whole cell texts, put into the sheet by SetUp without a command. They leave
// no undo step, so the tests can count steps from zero.
const std::string kContact = "4@0&0@X000&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";

// Every test starts from the same filled sheet with an empty history. Changes go in through the
// window's own keys, clicks and actions, and the results are read from the sheet, the undo stack
// and the window. The using declarations below make the fixture's moves public, because the case
// lambdas are not members and could not call them otherwise.
class EditorUndoTest : public MainWindowFixture {
protected:
    // Two lines: a contact in column 0 and a coil in column 11 of the first, the second empty.
    void SetUp() override {
        MainWindowFixture::SetUp();
        EmptyLines(2);
        SetCell(0, 0, kContact);
        SetCell(11, 0, kCoil);
    }

    bool UndoEnabled() { return Action("Undo1")->isEnabled(); }
    bool RedoEnabled() { return Action("Redo1")->isEnabled(); }
    // Read from the native window, which has the title as displayed; QWidget::windowTitle() would
    // return a [*] placeholder unreplaced. windowHandle() is null until the native window exists.
    QString Title() { return form1().windowHandle()->title(); }

public:
    // The table's cases make their changes with the fixture's moves.
    using MainWindowFixture::Action;
    using MainWindowFixture::ClickButton;
    using MainWindowFixture::form1;
    using MainWindowFixture::PressCell;
    using MainWindowFixture::PressKeys;
    using MainWindowFixture::Type;
};

// The name becomes part of the gtest name, so it must be unique and hold only letters, digits or
// underscores. The change must alter the sheet and leave exactly one step on the undo stack,
// however many presses it takes.
struct ChangeCase {
    const char* name;
    std::function<void(EditorUndoTest&)> change;
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the fixture's.
class EveryChangeTest : public EditorUndoTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChangeTest, UndoRestoresTheSheetAndBothRedoKeysRedoIt) {
    // A copy by value, since the change works on LadderSheet itself.
    const std::vector<std::string> before = LadderSheet;
    GetParam().change(*this);
    const std::vector<std::string> after = LadderSheet;
    // A case that changed nothing would pass the comparisons below without testing undo, so it
    // stops here.
    ASSERT_NE(after, before);
    // Moving the cursor, marking and copying must add no step of their own, and a move that
    // touches two cells must still count as one.
    EXPECT_EQ(form1().UndoStack()->count(), 1);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_FALSE(RedoEnabled());

    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(LadderSheet, before);
    // LineCount is held apart from the rows, so a step that adds or removes a line has to restore
    // both. With the two lines of SetUp, LineCount is 2 again and the scroll box has 3 rows.
    EXPECT_EQ(LineCount, static_cast<int>(before.size()));
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), LineCount + 1);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(RedoEnabled());
    // Undoing the only step returns the stack to its clean state, so the sheet no longer counts as
    // changed.
    EXPECT_FALSE(form1().SheetChanged());

    // The undo between the two redo keys gives each of them the same undone sheet to start from.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(LadderSheet, after);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(LadderSheet, after);
    EXPECT_EQ(LineCount, static_cast<int>(after.size()));
    EXPECT_TRUE(form1().SheetChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChangeTest,
    ::testing::Values(ChangeCase{"TypedContact",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(3, 1);
                                     t.Type("ToolButton4", "x001");
                                 }},
                      ChangeCase{"CoilReplaced",
                                 [](EditorUndoTest& t) {
                                     // The cursor is in column 3, not on the coil in column 11.
                                     t.PressCell(3, 0);
                                     t.Type("ToolButton9", "y007");
                                 }},
                      ChangeCase{"WireBySpace",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(1, 0);
                                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Space);
                                 }},
                      ChangeCase{"LinkByBackslash",
                                 [](EditorUndoTest& t) {
                                     // The second line is used so that there is a line above the
                                     // cursor.
                                     t.PressCell(0, 1);
                                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Backslash);
                                 }},
                      ChangeCase{"InvButton",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(2, 0);
                                     t.ClickButton("ToolButton11");
                                 }},
                      ChangeCase{"DeleteKey",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(0, 0);
                                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Delete);
                                 }},
                      ChangeCase{"AutoLine",
                                 [](EditorUndoTest& t) {
                                     // Starts in the empty stretch between the contact in column 0
                                     // and the coil in column 11.
                                     t.PressCell(4, 0);
                                     t.Action("AutoLine1")->trigger();
                                 }},
                      ChangeCase{"InsertLine",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(0, 0);
                                     t.Action("Insert")->trigger();
                                 }},
                      ChangeCase{"DeleteLine",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(0, 0);
                                     t.Action("Delete")->trigger();
                                 }},
                      ChangeCase{"CtrlClickCopy",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(0, 0, Qt::ShiftModifier);
                                     t.PressCell(5, 1, Qt::ControlModifier);
                                 }},
                      ChangeCase{"AltClickMove",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(0, 0, Qt::ShiftModifier);
                                     t.PressCell(5, 1, Qt::AltModifier);
                                 }},
                      ChangeCase{"Paste",
                                 [](EditorUndoTest& t) {
                                     // The copy is part of the change, so the count of 1 also
                                     // shows that Ctrl+C leaves no step.
                                     t.PressCell(0, 0);
                                     t.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));
                                     t.PressCell(6, 1);
                                     t.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
                                 }},
                      ChangeCase{"Cut",
                                 [](EditorUndoTest& t) {
                                     t.PressCell(11, 0);
                                     t.PressKeys(QKeySequence(Qt::CTRL | Qt::Key_X));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorUndoTest, ToolbarAndMenuUndoAreOneActionThatGreysOut) {
    // widgetForAction() returns null when the action is not on the toolbar, hence the check before
    // use. The button takes its enabled state from the action, which the menu shares.
    QWidget* undoButton = form1().ToolBar1->widgetForAction(Action("Undo1"));
    ASSERT_NE(undoButton, nullptr);
    EXPECT_FALSE(undoButton->isEnabled());
    PressCell(1, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Space);
    EXPECT_TRUE(undoButton->isEnabled());
    QTest::mouseClick(undoButton, Qt::LeftButton);
    EXPECT_EQ(GetCell(1, 0), EmptyCellText);
    EXPECT_FALSE(undoButton->isEnabled());
    EXPECT_TRUE(form1().ToolBar1->widgetForAction(Action("Redo1"))->isEnabled());
}

TEST_F(EditorUndoTest, UndoPutsTheCursorBackWhereTheChangeWasMade) {
    PressCell(3, 1);
    Type("ToolButton3", "x002");
    // Moves the cursor away first; otherwise it would already stand at (3, 1) and the undo would
    // prove nothing. The status bar counts from one, so column 3 and row 1 show as "4" and "2".
    PressCell(7, 0);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(form1().StatusBar1[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("2"));
}

TEST_F(EditorUndoTest, ARefusedCommandLeavesNoStep) {
    PressCell(3, 1);
    Type("ToolButton10", "NOP,Y000");
    // Counts steps instead of comparing the sheet: an empty step would leave the sheet alone but
    // still enable Undo.
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(EditorUndoTest, OneCellOfA60000LineSheetKeepsOneRowBeforeAndAfter) {
    EmptyLines(60000);
    form1().ScrollBox1->verticalScrollBar()->setValue(0);
    PressCell(2, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Space);
    ASSERT_EQ(form1().UndoStack()->count(), 1);
    // The cast gives null for another command type, so the assertion guards the call below.
    const auto* command = dynamic_cast<const SheetEditCommand*>(form1().UndoStack()->command(0));
    ASSERT_NE(command, nullptr);
    // One row before and one after; a command holding whole sheets would have 120000.
    EXPECT_EQ(command->RowsHeld(), 2u);
}

// The save makes position 1 of the history the clean one. Undo goes to position 0 and brings the
// asterisk back, although the sheet is again as it began; redo returns to position 1 and removes
// it.
TEST_F(EditorUndoTest, ModifiedMarkFollowsTheHistoryAcrossASave) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION));
    PressCell(1, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Space);
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION "*"));
    {
        // The answer must be ready before the key press, because the modal dialog opens while
        // PressKeys is still running.
        ModalAnswers answers(
            {ModalAnswers::ChooseFile(folder.filePath(QStringLiteral("prog.txt")))});
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - prog.txt"));
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - prog.txt*"));
    EXPECT_TRUE(form1().SheetChanged());
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - prog.txt"));
    EXPECT_FALSE(form1().SheetChanged());
}

TEST_F(EditorUndoTest, NewSheetClearsTheHistory) {
    PressCell(1, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Space);
    // The sheet is modified, so Ctrl+N asks first, and this answers with Discard.
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard)});
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    // With the history emptied, undo cannot bring rows of the discarded sheet into the new one.
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(form1().SheetChanged());
}

}  // namespace
}  // namespace vornlet
