// The main window driven as a person drives it: start-up state, toolbar buttons, the
// command window, double-click, keys with key preview, modifier clicks, the toggles, the
// pop-up menu, the wheel and an error box.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "SheetTestAccess.h"
#include "core/sheet/EditOperations.h"
#include "gui/view/ImageList.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

// Sends mouse, key and wheel events to the main window and checks its widgets together with the
// global sheet state, such as the cursor, the pending kind and the cells. An element button sets
// PendingKind; kinds that take operands then open form2, where Enter runs the command and writes
// the cell at the cursor, while lines and the inversion are placed at once. The tests often set
// cursor or cells directly to reach a starting point, then make the one move under test with real
// events. The constant is the cell text of a normally open contact X000.
const std::string kContactX000 = "4@0&0@X000&0&0&0@0";

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, StartsWithOneEmptyLineAndOnlyTheProjectPanelShown) {
    // The title as the window system shows it: no file, no modified mark.
    EXPECT_EQ(form1().windowHandle()->title(), QStringLiteral("Vornlet V" VORNLET_VERSION));
    EXPECT_EQ(form1().size(), QSize(836, 561));
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 0);
    // No element is chosen until a button or a double-click sets a kind.
    EXPECT_EQ(PendingKind, ElementKind::Empty);
    // The view shows the sheet's two rows of 41 pixels from its top-left corner, one step of
    // the vertical bar a row.
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), 2);
    EXPECT_EQ(form1().PaintBox1->pos(), QPoint(0, 0));
    EXPECT_EQ(form1().PaintBox1->Origin(), QPoint(0, 0));
    EXPECT_EQ(form1().ScrollBox1->verticalScrollBar()->singleStep(), 1);

    EXPECT_TRUE(form1().Panel1->isVisible());
    EXPECT_EQ(form1().Panel1->width(), 153);
    EXPECT_TRUE(form1().Splitter2->isVisible());
    EXPECT_FALSE(form1().StringGrid1->isVisible());
    EXPECT_FALSE(form1().Splitter4->isVisible());
    EXPECT_FALSE(form1().Panel3->isVisible());
    EXPECT_FALSE(form1().Splitter1->isVisible());
    EXPECT_FALSE(form2().isVisible());
    EXPECT_FALSE(form3().isVisible());
    // These flags are kept beside the widgets' own visibility and have to agree with it at the
    // start, because the toggles begin from them.
    EXPECT_TRUE(form1().ProgramWindowHidden);
    EXPECT_TRUE(form1().RegisterGridHidden);
    EXPECT_TRUE(form1().MessagePaneHidden);

    // The empty pane shows nothing until a compile writes into it.
    EXPECT_EQ(form1().RichEdit1->toPlainText(), QString());
    EXPECT_EQ(form1().RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
    // Three labels: the cursor's column, its line and the number of lines. They stay blank until a
    // press fills them.
    ASSERT_EQ(form1().StatusBar1.size(), 3u);
    for (const QLabel* panel : form1().StatusBar1)
        EXPECT_TRUE(panel->text().isEmpty());
    EXPECT_FALSE(form1().SheetChanged());
}

TEST_F(MainWindowTest, EmptySheetShowsTheButtonFaceColourOfTheScrollArea) {
    const QImage picture = form1().ScrollBox1->viewport()->grab().toImage();
    // Inside the view where nothing is drawn, and below the view.
    EXPECT_EQ(picture.pixelColor(300, 5), QColor(240, 240, 240));
    // Two rows of 41 pixels end at 82, so y = 100 lies below the view, whereas y = 5 is inside row
    // 0.
    EXPECT_EQ(picture.pixelColor(300, 100), QColor(240, 240, 240));
    // The left rail, drawn by the view on top of it.
    EXPECT_EQ(picture.pixelColor(23, 5), QColor(0, 0, 255));
}

TEST_F(MainWindowTest, RegisterGridCarriesItsLabels) {
    const QTableWidget& grid = *form1().StringGrid1;
    // QTableWidget does not count its vertical header as a column: 16 columns and the header make
    // 17.
    ASSERT_EQ(grid.columnCount() + 1, 17);
    // Sixteen registers a row: each of D000 to D255 shows once.
    ASSERT_EQ(grid.rowCount(), 16);
    // Row r starts at register 16 * r, and the column header gives the offset: the last row, D240,
    // with column +15 is D255.
    const char* const registers[] = {"D000", "D016", "D032", "D048", "D064", "D080",
                                     "D096", "D112", "D128", "D144", "D160", "D176",
                                     "D192", "D208", "D224", "D240"};
    for (int row = 0; row < 16; ++row) {
        EXPECT_EQ(grid.verticalHeaderItem(row)->text(), QString::fromLatin1(registers[row]));
    }
    for (int col = 0; col < 16; ++col) {
        EXPECT_EQ(grid.horizontalHeaderItem(col)->text(), QStringLiteral("+%1").arg(col));
    }
    // The cells can be edited; typing into one is what the Space key test relies on.
    EXPECT_NE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The picture a control shows, comparable pixel for pixel.
QImage PictureOf(const QIcon& icon) {
    // Both sides are brought to one size and one format, since QImage's comparison also fails for
    // equal pixels held in different formats.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The toolbar's order is written out as the user meets it; each element button's picture is
// held against the control that shows the same element elsewhere (the command window for the
// kind the button chooses, the pop-up menu for the ones placed at once), so a picture that
// went wrong in either table shows up, which a copy of the toolbar's own table would miss.
// Only the buttons that nothing else pictures are held against the image list's index.
TEST_F(MainWindowTest, ToolbarsHoldEveryButtonInOrderWithItsPicture) {
    // Separators become "|" and buttons their object names, so one string comparison covers order,
    // grouping and any button too many or missing.
    QStringList order;
    for (QAction* action : form1().ToolBar1->actions())
        order << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("ToolButton1 ToolButton5 ToolButton2 Undo1 Redo1 | ToolButton18 | "
                             "ToolButton3 ToolButton4 ToolButton12 ToolButton13 ToolButton7 "
                             "ToolButton8 ToolButton11 ToolButton9 ToolButton10 ToolButton16 | "
                             "ToolButton19 ToolButton20 ToolButton23 ToolButton25 ToolButton26 "
                             "ToolButton27 | ToolButton29 | RunSimulate"));
    EXPECT_TRUE(Action("RunSimulate")->isCheckable());

    const auto picture = [this](const char* name) { return PictureOf(Action(name)->icon()); };
    const std::pair<const char*, int> unshared[] = {
        {"ToolButton1", 0}, {"ToolButton5", 28}, {"ToolButton2", 1}, {"ToolButton18", 35}};
    for (const auto& [name, index] : unshared) {
        EXPECT_EQ(picture(name), ImageList1Picture(index).convertToFormat(QImage::Format_ARGB32))
            << name;
    }
    const std::pair<const char*, const char*> inPopupMenu[] = {{"ToolButton7", "VLine1"},
                                                               {"ToolButton8", "HLine1"},
                                                               {"ToolButton11", "INV1"},
                                                               {"ToolButton16", "DeletePic1"}};
    for (const auto& [button, entry] : inPopupMenu)
        EXPECT_EQ(picture(button), picture(entry)) << button;
    // Searched from form2, so this is the command window's own ToolButton1 and not the main
    // toolbar's button of the same name.
    const auto* shown = form2().findChild<QToolButton*>(QStringLiteral("ToolButton1"));
    ASSERT_NE(shown, nullptr);
    for (const char* button :
         {"ToolButton3", "ToolButton4", "ToolButton12", "ToolButton13", "ToolButton9",
          "ToolButton10", "ToolButton19", "ToolButton20", "ToolButton23", "ToolButton25",
          "ToolButton26", "ToolButton27", "ToolButton29"}) {
        // The command window takes its picture when it is shown.
        form2().hide();
        ClickButton(button);
        ASSERT_TRUE(form2().isVisible()) << button;
        EXPECT_EQ(picture(button), PictureOf(shown->icon())) << button;
    }
    // The second toolbar has four toggles. The last has no caption, so its object name is checked
    // instead.
    const QList<QAction*> project = form1().ToolBar2->actions();
    ASSERT_EQ(project.size(), 4);
    const char* const captions[] = {"Setting", "IOconfig", "Program", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(project[i]->isCheckable());
        EXPECT_EQ(project[i]->text(), QString::fromLatin1(captions[i]));
    }
    EXPECT_EQ(project[3]->objectName(), QStringLiteral("ToolButton15"));
}

// A second element chosen while the command window stays open shows its own picture there.
TEST_F(MainWindowTest, CommandWindowLeftOpenTakesThePictureOfTheNextElement) {
    const auto* shown = form2().findChild<QToolButton*>(QStringLiteral("ToolButton1"));
    ASSERT_NE(shown, nullptr);
    ClickButton("ToolButton3");
    ASSERT_TRUE(form2().isVisible());
    // The list ends with the button that opened the window, so the picture must also change back
    // to one shown before.
    for (const char* button : {"ToolButton4", "ToolButton19", "ToolButton3"}) {
        ClickButton(button);
        ASSERT_TRUE(form2().isVisible()) << button;
        EXPECT_EQ(PictureOf(Action(button)->icon()), PictureOf(shown->icon())) << button;
    }
}

TEST_F(MainWindowTest, MenusCarryTheirEntriesAndAccelerators) {
    QStringList titles;
    for (QAction* menu : form1().menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                   QStringLiteral("E&lement"), QStringLiteral("&View"),
                                   QStringLiteral("Run"), QStringLiteral("&Program"),
                                   QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    QStringList popup;
    for (QAction* entry : form1().PopupMenu1->actions()) {
        // Separators have no text of their own worth comparing and are written as "-", which pins
        // the groups of the menu as well as its entries.
        popup << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    }
    EXPECT_EQ(popup,
              (QStringList{
                  QStringLiteral("H-Line"), QStringLiteral("V-Line"), QStringLiteral("INV"),
                  QStringLiteral("Delete"), QStringLiteral("-"), QStringLiteral("AutoLine"),
                  QStringLiteral("Insert-Line"), QStringLiteral("Delete-Line"), QStringLiteral("-"),
                  QStringLiteral("&Cut"), QStringLiteral("C&opy"), QStringLiteral("&Paste")}));
    // Each tick says whether its pane is shown.
    EXPECT_TRUE(Action("STLView1")->isChecked());
    // The ticks match the start-up state: the project panel is shown, the message pane is not.
    EXPECT_FALSE(Action("CompileView1")->isChecked());
}

TEST_F(MainWindowTest, ProjectTreeHoldsItsFixedItems) {
    ASSERT_EQ(form1().TreeView2->topLevelItemCount(), 1);
    const QTreeWidgetItem* root = form1().TreeView2->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Vornlet"));
    QStringList children;
    // Sub-items are indented by two blanks, so the joined string shows the level of each item as
    // well as its order.
    for (int i = 0; i < root->childCount(); ++i) {
        children << root->child(i)->text(0);
        for (int j = 0; j < root->child(i)->childCount(); ++j) {
            children << QStringLiteral("  ") + root->child(i)->child(j)->text(0);
        }
    }
    EXPECT_EQ(children.join(QLatin1Char('|')),
              QStringLiteral("Program|  Ladder|  Stl|  Fun unit|SystemConfig|  COM|  CAN|"
                             "  PassWord|PLC|  Message|  IO config"));
}

// The button's object name, the number of the kind it has to set, and whether that kind goes
// through the command window. The kinds without it are 1, 2 and 3, which also serve as indexes
// into the test's table of placed cells.
struct ButtonCase {
    const char* name;
    int kind;
    bool showsCommandWindow;
};

class ToolBarButtonTest : public MainWindowFixture,
                          public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ToolBarButtonTest, SetsThePendingKindAndShowsTheCommandWindowOrPlacesAtOnce) {
    const ButtonCase& button = GetParam();
    // Two lines and a cursor at column 3, row 1 make an element that lands in the default cell,
    // column 0 of row 0, show up as a failure.
    EmptyLines(2);
    PutCursorRow(1);
    PutCursorCol(3);
    // Text left in the edit line tells the two paths apart: opening the command window keeps it,
    // placing at once clears it.
    form2().Edit1()->setText(QStringLiteral("X001"));
    ClickButton(button.name);
    EXPECT_EQ(PendingKind, KindOf(button.kind));
    EXPECT_EQ(form2().isVisible(), button.showsCommandWindow);
    if (button.showsCommandWindow) {
        EXPECT_EQ(form2().Edit1()->text(), QStringLiteral("X001"));
        EXPECT_EQ(LadderSheet[1], EmptyRowText());
        // The table below has entries for kinds up to 3 only, so a kind that opens the command
        // window, 4 or higher, must not get there.
        return;
    }
    // Placed at once: the half-typed text is discarded.
    EXPECT_TRUE(form2().Edit1()->text().isEmpty());
    // Indexed by kind: ToolButton8 has kind 1 and leaves a horizontal line, ToolButton11 kind 2
    // the inversion, ToolButton7 kind 3 a cell with nothing but a vertical link. Entry 0 just
    // fills the place of the empty kind.
    const std::string placed[] = {"", std::string(HLineCellText), std::string(InvCellText),
                                  "0@3&0@0&0&0&0@0"};
    EXPECT_EQ(GetCell(3, 1), placed[button.kind]);
}

// Each kind from 1 to 16 appears once. ToolButton16 is not an element button and has its own test.
INSTANTIATE_TEST_SUITE_P(
    EveryElementButton, ToolBarButtonTest,
    ::testing::Values(ButtonCase{"ToolButton3", 4, true}, ButtonCase{"ToolButton4", 5, true},
                      ButtonCase{"ToolButton12", 6, true}, ButtonCase{"ToolButton13", 7, true},
                      ButtonCase{"ToolButton7", 3, false}, ButtonCase{"ToolButton8", 1, false},
                      ButtonCase{"ToolButton11", 2, false}, ButtonCase{"ToolButton9", 8, true},
                      ButtonCase{"ToolButton10", 9, true}, ButtonCase{"ToolButton19", 10, true},
                      ButtonCase{"ToolButton20", 11, true}, ButtonCase{"ToolButton23", 12, true},
                      ButtonCase{"ToolButton25", 13, true}, ButtonCase{"ToolButton26", 14, true},
                      ButtonCase{"ToolButton27", 15, true}, ButtonCase{"ToolButton29", 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, DeleteButtonEmptiesTheCursorCell) {
    // A new editor has its cursor at column 0, row 0, so the cell is already the one to be
    // emptied.
    SetCell(0, 0, kContactX000);
    ClickButton("ToolButton16");
    EXPECT_EQ(GetCell(0, 0), EmptyCellText);
}

TEST_F(MainWindowTest, TypedCommandAndEnterPlaceTheElementAtTheCursor) {
    PutCursorCol(2);
    ClickButton("ToolButton3");
    ASSERT_TRUE(form2().isVisible());
    QTest::keyClicks(form2().Edit1(), QStringLiteral("x000"));
    // Letters turn into capitals while they are typed, before Enter runs the command.
    EXPECT_EQ(form2().Edit1()->text(), QStringLiteral("X000"));
    QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    EXPECT_EQ(GetCell(2, 0), kContactX000);
    // A command that places its element hides the window and clears its text, ready for the next
    // one.
    EXPECT_FALSE(form2().isVisible());
    EXPECT_TRUE(form2().Edit1()->text().isEmpty());
    EXPECT_TRUE(form1().SheetChanged());
}

TEST_F(MainWindowTest, BlanksForAContactShowTheInterpretersErrorBoxAndTheEditorGoesOn) {
    ClickButton("ToolButton3");
    QTest::keyClicks(form2().Edit1(), QStringLiteral("   "));
    {
        ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
        QTest::keyClick(form2().Edit1(), Qt::Key_Return);
        ASSERT_EQ(answers.Seen().size(), 1u);
        // Compared by its beginning only, so that the test does not depend on the index in the
        // brackets.
        EXPECT_TRUE(answers.Seen()[0].startsWith(QStringLiteral("List index out of bounds (")))
            << answers.Seen()[0].toStdString();
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // The failed command must leave no trace in the sheet, not even a half-written cell.
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    // The program goes on: the next command places its element.
    form2().Edit1()->setText(QStringLiteral("X000"));
    // No button is pressed again: the contact kind chosen before the error is still pending, and
    // Enter alone uses it.
    QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    EXPECT_EQ(GetCell(0, 0), kContactX000);
}

// The window system's order: press, release, double-click, release.
void DoubleClick(QWidget* view, QPoint position) {
    QTest::mouseClick(view, Qt::LeftButton, {}, position);
    QTest::mouseDClick(view, Qt::LeftButton, {}, position);
    QTest::mouseRelease(view, Qt::LeftButton, {}, position);
}

TEST_F(MainWindowTest, DoubleClickOnACompareContactOpensTheCommandWindowWithItsFirstOperand) {
    // A cell of kind 10 with two operands, D000 and D010; the command window is expected to offer
    // the first one only.
    SetCell(1, 0, "10@0&0@D000&D010&0&0@0");
    DoubleClick(form1().PaintBox1, CellCentre(1, 0));
    EXPECT_EQ(PendingKind, ElementKind::CompareEqual);
    EXPECT_TRUE(form2().isVisible());
    EXPECT_EQ(form2().Edit1()->text(), QStringLiteral("D000"));
    EXPECT_EQ(CursorCol, 1);
}

TEST_F(MainWindowTest, DoubleClickOnAnEmptyCellOrTheEndRowOpensNothing) {
    // Set to something other than Empty beforehand, so that the double-click is seen to reset it.
    PutPendingKind(ElementKind::NormallyOpen);
    DoubleClick(form1().PaintBox1, CellCentre(3, 0));
    EXPECT_EQ(PendingKind, ElementKind::Empty);
    EXPECT_FALSE(form2().isVisible());
    // With a single ladder line, row 1 is the END row.
    DoubleClick(form1().PaintBox1, CellCentre(3, 1));
    EXPECT_EQ(PendingKind, ElementKind::Empty);
    EXPECT_FALSE(form2().isVisible());
}

// A kind read from a file outside the table opens the command window as an element does; the
// command it runs then places nothing.
TEST_F(MainWindowTest, DoubleClickOnAKindOutsideTheTableOpensTheCommandWindowThatPlacesNothing) {
    const std::string unknown = "99@0&0@X005&0&0&0@0";
    SetCell(2, 0, unknown);
    DoubleClick(form1().PaintBox1, CellCentre(2, 0));
    // The number is carried through as it is, not replaced by Empty, which is why the command
    // window opens at all.
    EXPECT_EQ(KindValue(PendingKind), 99);
    ASSERT_TRUE(form2().isVisible());
    EXPECT_EQ(form2().Edit1()->text(), QStringLiteral("X005"));
    QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    // Looks at the whole line: column 2 must still hold the unknown element, and no other column
    // may have gained one.
    for (int c = 0; c < ColumnCount; ++c)
        EXPECT_EQ(GetCell(c, 0), c == 2 ? unknown : std::string(EmptyCellText)) << c;
}

TEST_F(MainWindowTest, PressMovesTheCursorAndFillsTheStatusBar) {
    EmptyLines(3);
    PressCell(4, 2);
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(CursorRow, 2);
    // Column and line counted from 1, as the messages count them.
    EXPECT_EQ(form1().StatusBar1[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("3"));
    EXPECT_EQ(form1().StatusBar1[2]->text(), QStringLiteral("End_line_number 3"));
    // Right of the grid nothing moves; the panels are refreshed all the same.
    form1().StatusBar1[0]->clear();
    // Pixel 700 is beyond the right edge of column 11, so the press hits no cell.
    QTest::mouseClick(form1().PaintBox1, Qt::LeftButton, {}, QPoint(700, 5));
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(CursorRow, 2);
    // The panel was cleared just before, so "5" here is newly written and not left over from the
    // first press.
    EXPECT_EQ(form1().StatusBar1[0]->text(), QStringLiteral("5"));
    // Keys move the cursor, and the panels follow.
    QTest::keyClick(form1().PaintBox1, Qt::Key_Up);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("2"));
}

TEST_F(MainWindowTest, ShiftArmsCtrlCopiesAndAltMoves) {
    // The source carries a vertical link, the 3 after the first "@", to show what happens to links
    // in a transfer.
    SetCell(0, 0, "4@3&0@X000&0&0&0@0");
    PressCell(0, 0, Qt::ShiftModifier);
    EXPECT_TRUE(DragPending);
    EXPECT_EQ(form1().PaintBox1->cursor().shape(), Qt::DragMoveCursor);
    PressCell(5, 0, Qt::ControlModifier);
    PressCell(6, 0, Qt::ControlModifier);
    // The copy has 0 where the source has 3: the contact is taken over, its vertical link is not.
    EXPECT_EQ(GetCell(5, 0), kContactX000);
    EXPECT_EQ(GetCell(6, 0), kContactX000);
    // Copying keeps the transfer armed, which is why one Shift press served two copies.
    EXPECT_TRUE(DragPending);
    EXPECT_EQ(GetCell(0, 0), "4@3&0@X000&0&0&0@0");
    PressCell(8, 0, Qt::AltModifier);
    EXPECT_FALSE(DragPending);
    EXPECT_EQ(form1().PaintBox1->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(GetCell(8, 0), kContactX000);
    // A move empties the source completely, its link included, although the link did not go along
    // to the target.
    EXPECT_EQ(GetCell(0, 0), EmptyCellText);
}

TEST_F(MainWindowTest, PlainPressDisarmsTheTransfer) {
    SetCell(0, 0, kContactX000);
    PressCell(0, 0, Qt::ShiftModifier);
    PressCell(4, 0);
    EXPECT_FALSE(DragPending);
    // With nothing armed, Ctrl and a press copy nothing, so the target stays empty.
    PressCell(5, 0, Qt::ControlModifier);
    EXPECT_EQ(GetCell(5, 0), EmptyCellText);
}

TEST_F(MainWindowTest, SpaceTypedIntoTheRegisterGridPlacesALineAndStillReachesTheGrid) {
    ClickButton("ToolButton22");
    ASSERT_TRUE(form1().StringGrid1->isVisible());
    form1().StringGrid1->setFocus();
    form1().StringGrid1->setCurrentCell(2, 3);
    // Typing starts editing the cell; the Space then goes into the cell's editor.
    QTest::keyClick(form1().StringGrid1, Qt::Key_K);
    // The line edit that the table creates for the cell being edited; it exists only because the
    // key before it started the editing.
    auto* editor = form1().StringGrid1->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // A known column for the line, set directly so that the focus stays in the cell's editor.
    PutCursorCol(4);
    QTest::keyClick(editor, Qt::Key_Space);
    // One key press has two effects: the main window places a horizontal line at its cursor, and
    // the editor still gets the blank, so "k" becomes "k ".
    EXPECT_EQ(GetCell(4, 0), HLineCellText);
    EXPECT_EQ(editor->text(), QStringLiteral("k "));
}

TEST_F(MainWindowTest, DeleteAndBackslashKeysActWhereverTheFocusIs) {
    EmptyLines(2);
    SetCell(2, 0, kContactX000);
    PutCursorCol(2);
    // Sent to the project tree, not to the drawing, so it works only if the main window sees keys
    // before the focused widget uses them up.
    QTest::keyClick(form1().TreeView2, Qt::Key_Delete);
    EXPECT_EQ(GetCell(2, 0), EmptyCellText);
    PutCursorRow(1);
    QTest::keyClick(form1().TreeView2, Qt::Key_Backslash);
    EXPECT_EQ(GetCell(2, 1), "0@3&0@0&0&0&0@0");
    PutCursorCol(3);
    // Shift with the backslash key arrives as Key_Bar on many keyboards, and it has to draw the
    // same vertical link.
    QTest::keyClick(form1().TreeView2, Qt::Key_Bar, Qt::ShiftModifier);
    EXPECT_EQ(GetCell(3, 1), "0@3&0@0&0&0&0@0");
}

// A starting cell, the key, and the cell where the cursor must end. Where start and end are equal,
// the key must leave the cursor alone.
struct ArrowCase {
    const char* name;
    int col, row;
    Qt::Key key;
    int expectedCol, expectedRow;
};

class ArrowKeyTest : public MainWindowFixture, public ::testing::WithParamInterface<ArrowCase> {};

// Two ladder lines: row 2 is the END row.
TEST_P(ArrowKeyTest, MovesTheCursorButNeverOntoOrAlongTheEndRow) {
    const ArrowCase& arrow = GetParam();
    EmptyLines(2);
    PutCursorCol(arrow.col);
    // Can put the cursor on row 2 directly, which is how the cases on the END row begin.
    PutCursorRow(arrow.row);
    QTest::keyClick(form1().PaintBox1, arrow.key);
    EXPECT_EQ(CursorCol, arrow.expectedCol);
    EXPECT_EQ(CursorRow, arrow.expectedRow);
}

// Columns run from 0 to 11, so Right in column 11 and Left in column 0 stay put. On the END row
// Right, Left and Down do nothing, and Up is the way off it, from row 2 to row 1.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowKeyTest,
    ::testing::Values(ArrowCase{"RightMoves", 3, 0, Qt::Key_Right, 4, 0},
                      ArrowCase{"RightInTheLastColumn", 11, 0, Qt::Key_Right, 11, 0},
                      ArrowCase{"LeftMoves", 3, 1, Qt::Key_Left, 2, 1},
                      ArrowCase{"LeftInColumnZero", 0, 1, Qt::Key_Left, 0, 1},
                      ArrowCase{"RightOnTheEndRow", 3, 2, Qt::Key_Right, 3, 2},
                      ArrowCase{"LeftOnTheEndRow", 3, 2, Qt::Key_Left, 3, 2},
                      ArrowCase{"DownMoves", 3, 0, Qt::Key_Down, 3, 1},
                      ArrowCase{"DownOnTheLastLineAddsALine", 3, 1, Qt::Key_Down, 3, 2},
                      ArrowCase{"DownOnTheEndRow", 3, 2, Qt::Key_Down, 3, 2},
                      ArrowCase{"UpOnTheEndRow", 3, 2, Qt::Key_Up, 3, 1},
                      ArrowCase{"UpInRowZero", 3, 0, Qt::Key_Up, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ProgramButtonAlternatesStartingWithShowingAndKeepsItsOwnState) {
    ClickButton("ToolButton24");
    EXPECT_TRUE(form3().isVisible());
    EXPECT_FALSE(form1().ProgramWindowHidden);
    EXPECT_TRUE(Action("ToolButton24")->isChecked());
    ClickButton("ToolButton24");
    EXPECT_FALSE(form3().isVisible());
    ClickButton("ToolButton24");
    ASSERT_TRUE(form3().isVisible());
    // Closed by its own close box: the next click hides it (no change), the one after shows.
    form3().close();
    // The button goes by its own flag and not by the window's visibility. The close box leaves the
    // flag at shown, so this click switches it to hidden, and it takes another one to bring the
    // window back.
    ClickButton("ToolButton24");
    EXPECT_FALSE(form3().isVisible());
    ClickButton("ToolButton24");
    EXPECT_TRUE(form3().isVisible());
}

TEST_F(MainWindowTest, IOconfigButtonShowsAndHidesTheRegisterGrid) {
    ClickButton("ToolButton22");
    EXPECT_TRUE(form1().StringGrid1->isVisible());
    // The splitter goes with the grid; left visible alone, it would be a handle with nothing to
    // resize.
    EXPECT_TRUE(form1().Splitter4->isVisible());
    EXPECT_FALSE(form1().RegisterGridHidden);
    ClickButton("ToolButton22");
    EXPECT_FALSE(form1().StringGrid1->isVisible());
    EXPECT_FALSE(form1().Splitter4->isVisible());
    EXPECT_TRUE(form1().RegisterGridHidden);
}

// The menu's tick and the button's pressed look say whether the pane is shown, whichever of
// them switched it.
TEST_F(MainWindowTest, CompileViewAndToolButton15SwitchTheMessagePaneAndBothTellTheTruth) {
    // The pane, its splitter, the menu tick, the button and the flag have to change together, so
    // all five are checked after each switch.
    const auto expectShown = [this](bool shown) {
        EXPECT_EQ(form1().Panel3->isVisible(), shown);
        EXPECT_EQ(form1().Splitter1->isVisible(), shown);
        EXPECT_EQ(Action("CompileView1")->isChecked(), shown);
        EXPECT_EQ(Action("ToolButton15")->isChecked(), shown);
        EXPECT_EQ(form1().MessagePaneHidden, !shown);
    };
    Action("CompileView1")->trigger();
    expectShown(true);
    EXPECT_EQ(form1().Panel3->height(), 101);
    EXPECT_EQ(form1().RichEdit1->toPlainText(), QString());
    // The two controls are used in turn: the menu opens, the button closes, the button opens, the
    // menu closes. Each must therefore work from the state the other one left.
    ClickButton("ToolButton15");
    expectShown(false);
    ClickButton("ToolButton15");
    expectShown(true);
    Action("CompileView1")->trigger();
    expectShown(false);
}

TEST_F(MainWindowTest, ProjectViewEntryShowsThePanelExactlyWhenChecked) {
    // The entry starts out ticked, so the first trigger hides the panel and the second shows it
    // again.
    Action("STLView1")->trigger();
    EXPECT_FALSE(form1().Panel1->isVisible());
    EXPECT_FALSE(form1().Splitter2->isVisible());
    Action("STLView1")->trigger();
    EXPECT_TRUE(form1().Panel1->isVisible());
    EXPECT_TRUE(form1().Splitter2->isVisible());
}

TEST_F(MainWindowTest, PopupEntriesInsertFillAndDeleteLines) {
    // With one ladder line, row 1 is the END row: a line inserted there goes in front of END, and
    // the cursor, still at row 1, is then on the new line.
    PutCursorRow(1);
    Action("Insert")->trigger();
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), 3);
    EXPECT_EQ(CursorRow, 1);
    SetCell(0, 1, kContactX000);
    Action("AutoLine1")->trigger();
    EXPECT_EQ(GetCell(0, 1), kContactX000);
    // The line is filled as far as the last column, while the contact in column 0 stays as it was.
    EXPECT_EQ(GetCell(11, 1), HLineCellText);
    Action("VLine1")->trigger();
    // The vertical link is added to the contact's cell: the 0 after the first "@" becomes 3 and
    // the rest is kept.
    EXPECT_EQ(GetCell(0, 1), "4@3&0@X000&0&0&0@0");
    Action("Delete")->trigger();
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), 2);
    // Deleting takes away the whole line with its contact, link and filled cells, which leaves the
    // sheet as it was at the start.
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
}

TEST_F(MainWindowTest, OneWheelNotchScrollsOneRow) {
    EmptyLines(60);
    QScrollBar* bar = form1().ScrollBox1->verticalScrollBar();
    // There must be room to scroll, or the bar would stop at its end and the values below would
    // say nothing about the step.
    ASSERT_GT(bar->maximum(), 5);
    const QPoint inside = CellCentre(2, 1);
    // As the window system delivers it: to the view, which passes it on to its container.
    const auto turn = [&](int delta) {
        // The turn goes into the angle delta, where Qt counts 120 for one notch; negative values
        // turn the wheel towards the user and scroll down. The pixel delta stays empty.
        QWheelEvent wheel(inside, form1().PaintBox1->mapToGlobal(inside), {}, QPoint(0, delta),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // Marks the event as coming from outside the application, as a real turn of the wheel
        // does; notify() then delivers it by Qt's usual route.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(form1().PaintBox1, &wheel);
    };
    turn(-120);
    EXPECT_EQ(bar->value(), 1);
    // One step of the bar is one row, so the picture's origin moves down by 41 pixels.
    EXPECT_EQ(form1().PaintBox1->Origin(), QPoint(0, 41));
    turn(-120);
    turn(120);
    // One notch down and one up cancel out, so the bar is back at 1.
    EXPECT_EQ(bar->value(), 1);
    // Half notches add up to one.
    turn(-60);
    // Half a notch, 60, must not scroll yet, but it has to be remembered: the next half makes 120
    // and moves the bar to 2.
    EXPECT_EQ(bar->value(), 1);
    turn(-60);
    EXPECT_EQ(bar->value(), 2);
}

TEST_F(MainWindowTest, AboutShowsAOneLineCredit) {
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    Action("About1")->trigger();
    ASSERT_EQ(answers.Seen().size(), 1u);
    // Only the beginning is fixed, the name and version, so the credit after it may change as long
    // as it stays on one line.
    EXPECT_TRUE(answers.Seen()[0].startsWith(QStringLiteral("Vornlet V" VORNLET_VERSION)));
    EXPECT_FALSE(answers.Seen()[0].contains(QLatin1Char('\n')));
}

}  // namespace
}  // namespace vornlet
