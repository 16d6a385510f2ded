// The editor as its users meet it: Save / Discard / Cancel before New, Open, a drop and
// closing; Save to the current file; the dialogs' folder; cut, copy and paste of a selection
// between two runs; the arrows, the status bar and the tooltips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "core/sheet/CellBlock.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

// Drives the main window with keys, mouse events, drops and button clicks, then checks the global
// sheet, the cursor, the files on disk, the title and the clipboard. Modal dialogs would stop a
// test, so their answers are queued in a ModalAnswers object before the action that opens them, in
// the order in which they come up. Three fixtures build on EditorFlowsTest and take their cases
// from tables: each answer to the save question in each flow, refused pastes, and cursor moves
// shown in the status bar. The two cell texts here serve as sheet content and as expected
// clipboard text.
const std::string kContact = "4@0&0@X000&0&0&0@0";
// Its operand is Y001, so a sheet read from a CoilFile differs from one a test has filled with
// kContact.
const std::string kCoil = "8@0&0@Y001&0&0&0@0";

class EditorFlowsTest : public test::FilesFixture {
protected:
    // A ladder file of one line holding the coil "Y001".
    QString CoilFile(const char* name) {
        // The row text ends with the text of its last cell, with no separator after it, so
        // replacing that many characters at the end puts the coil in the last column.
        std::vector<std::string> sheet{EmptyRowText()};
        sheet[0].replace(sheet[0].size() - EmptyCellText.size(), EmptyCellText.size(), kCoil);
        WriteLadderFile(Bytes(Path(name)), sheet);
        return Path(name);
    }

    // A file that cannot be read gives no rows at all, so a comparison with a sheet fails instead
    // of reading an empty result.
    std::vector<std::string> FileRows(const QString& path) {
        const auto text = ReadLadderFileText(Bytes(path));
        return text ? SplitLines(*text) : std::vector<std::string>{};
    }

    // Hides the base method of the same name, which takes a list; the qualified call reaches that
    // one.
    void Drop(const QString& path) { FilesFixture::Drop({path}); }

    // Asks the native window and not the widget: QWidget::windowTitle() returns a "[*]"
    // placeholder as it was set, while the native title has it resolved to an asterisk or to
    // nothing. The native window must exist by then.
    QString Title() { return form1().windowHandle()->title(); }

public:
    using MainWindowFixture::ClickButton;
    using MainWindowFixture::form1;
};

enum class Flow { New, Open, Drop, Close };
enum class Answer { Save, Discard, Cancel };

// One pairing of a flow with an answer; the table below holds all twelve.
struct QuestionCase {
    const char* name;
    Flow flow;
    Answer answer;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class QuestionTest : public EditorFlowsTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionTest, ChangedSheetAsksAndEachAnswerDoesWhatItSays) {
    const auto [name, flow, answer] = GetParam();
    // Written before the flow starts, because both the open dialog and the drop need an existing
    // file.
    const QString other = CoilFile("other.txt");
    PlaceContact(0, 0);
    // A copy, since New, Open and Drop replace the global sheet before it can be compared with the
    // saved file.
    const std::vector<std::string> changed = LadderSheet;

    // The queue follows the order of the dialogs. For OpenSave it is Save, then kept.txt, then
    // other.txt; for OpenCancel it is the one click on Cancel.
    std::vector<ModalAnswers::Answer> answers;
    answers.push_back(ModalAnswers::Click(answer == Answer::Save      ? QMessageBox::Save
                                          : answer == Answer::Discard ? QMessageBox::Discard
                                                                      : QMessageBox::Cancel));
    // The changed sheet has never had a file, so Save goes on to ask for a name.
    if (answer == Answer::Save)
        answers.push_back(ModalAnswers::ChooseFile(Path("kept.txt")));
    // Only Open has a file dialog of its own, and Cancel ends the flow before it; a drop brings
    // its path along.
    if (flow == Flow::Open && answer != Answer::Cancel)
        answers.push_back(ModalAnswers::ChooseFile(other));
    ModalAnswers modal(std::move(answers));
    // Stays false in the other three flows; close() returns false when the window refuses to
    // close.
    bool closed = false;
    switch (flow) {
        case Flow::New:
            ClickButton("ToolButton1");
            break;
        case Flow::Open:
            ClickButton("ToolButton5");
            break;
        case Flow::Drop:
            Drop(other);
            break;
        case Flow::Close:
            closed = form1().close();
            break;
    }
    EXPECT_EQ(modal.Unexpected(), 0);
    // An assertion that ends the test, because the next line reads the first entry.
    ASSERT_FALSE(modal.Seen().empty());
    EXPECT_EQ(modal.Seen()[0], QStringLiteral("The ladder program has changed. Save the changes?"));

    // Cancel must leave everything as it was, so it is checked apart; the checks further down
    // assume that the flow went through.
    if (answer == Answer::Cancel) {
        EXPECT_EQ(LadderSheet, changed);
        EXPECT_TRUE(form1().SheetChanged());
        EXPECT_FALSE(closed);
        EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION "*"));
        return;
    }
    if (answer == Answer::Save) {
        EXPECT_EQ(FileRows(Path("kept.txt")), changed);
    }
    // True in the Close flow and false in the others, now that Cancel has returned.
    EXPECT_EQ(closed, flow == Flow::Close);
    if (flow == Flow::New) {
        EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    }
    if (flow == Flow::Open || flow == Flow::Drop) {
        EXPECT_EQ(LadderSheet, FileRows(other));
        EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - other.txt"));
    }
    // A discarded sheet that closes is gone with its window; every other answer leaves a
    // saved or a fresh sheet.
    if (flow != Flow::Close || answer == Answer::Save) {
        EXPECT_FALSE(form1().SheetChanged());
    }
}

// The first field of each row becomes the end of the test's name, so it has to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Flows, QuestionTest,
    ::testing::Values(QuestionCase{"NewSave", Flow::New, Answer::Save},
                      QuestionCase{"NewDiscard", Flow::New, Answer::Discard},
                      QuestionCase{"NewCancel", Flow::New, Answer::Cancel},
                      QuestionCase{"OpenSave", Flow::Open, Answer::Save},
                      QuestionCase{"OpenDiscard", Flow::Open, Answer::Discard},
                      QuestionCase{"OpenCancel", Flow::Open, Answer::Cancel},
                      QuestionCase{"DropSave", Flow::Drop, Answer::Save},
                      QuestionCase{"DropDiscard", Flow::Drop, Answer::Discard},
                      QuestionCase{"DropCancel", Flow::Drop, Answer::Cancel},
                      QuestionCase{"CloseSave", Flow::Close, Answer::Save},
                      QuestionCase{"CloseDiscard", Flow::Close, Answer::Discard},
                      QuestionCase{"CloseCancel", Flow::Close, Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorFlowsTest, SaveWritesToTheOpenedFileWithoutAskingAgain) {
    const QString path = CoilFile("prog.txt");
    Drop(path);
    PlaceContact(0, 0);
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - prog.txt*"));
    // Nothing is queued: the path is known from the drop, so neither a question nor a file dialog
    // may appear.
    ModalAnswers none({});
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(FileRows(path), LadderSheet);
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - prog.txt"));
    // Closing the saved sheet asks nothing.
    EXPECT_TRUE(form1().close());
}

TEST_F(EditorFlowsTest, SaveAsAsksForANameAndTheTitleTakesIt) {
    Drop(CoilFile("prog.txt"));
    // Only the file dialog is answered, since Save As on an unchanged sheet has no question to
    // ask.
    ModalAnswers answers({ModalAnswers::ChooseFile(Path("copy.txt"))});
    PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_EQ(FileRows(Path("copy.txt")), LadderSheet);
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - copy.txt"));
    EXPECT_EQ(form1().CurrentFile(), Bytes(Path("copy.txt")));
}

TEST_F(EditorFlowsTest, DialogsStartInTheFolderOfTheCurrentFile) {
    // The folder must be there before CoilFile writes into it.
    ASSERT_TRUE(QDir(FolderPath()).mkdir(QStringLiteral("sub")));
    const QString path = CoilFile("sub/prog.txt");
    Drop(path);
    QString openFolder;
    QString saveFolder;
    // Makes a dialog handler that notes the folder the dialog shows and then rejects it. The
    // handler keeps a reference to the string, so both strings are declared before the answers
    // that use them. Rejecting leaves the current file alone, and the second dialog starts from
    // the same place as the first.
    const auto folderOf = [](QString& seen) {
        return [&seen](QWidget& dialog) {
            seen = static_cast<QFileDialog&>(dialog).directory().absolutePath();
            static_cast<QDialog&>(dialog).reject();
        };
    };
    // The first handler meets the open dialog and the second the save dialog; the sheet is
    // unchanged after the drop, so no question comes before them.
    ModalAnswers answers({folderOf(openFolder), folderOf(saveFolder)});
    ClickButton("ToolButton5");
    PressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(answers.Unexpected(), 0);
    const QString expected = QDir(Path("sub")).absolutePath();
    EXPECT_EQ(openFolder, expected);
    EXPECT_EQ(saveFolder, expected);
}

TEST_F(EditorFlowsTest, ExitClosesTheWindowAfterTheQuestion) {
    PlaceContact(0, 0);
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard)});
    // The shortcut has to lead through the same question as closing the window does; Discard then
    // lets it close without a file dialog.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_FALSE(form1().isVisible());
}

TEST_F(EditorFlowsTest, ProjectTreeOpensAfterADropToo) {
    Drop(CoilFile("prog.txt"));
    EXPECT_TRUE(form1().TreeView2->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(form1().TreeView2->topLevelItem(0)->child(0)->isExpanded());
}

TEST_F(EditorFlowsTest, ShiftArrowsSelectARectangleDrawnAsAFrame) {
    EmptyLines(3);
    PressCell(1, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(form1().Selection().has_value());
    EXPECT_EQ(*form1().Selection(), (CellRect{1, 0, 2, 2}));
    const QImage picture = form1().PaintBox1->grab().toImage();
    // The frame's top edge, across the middle of the first selected cell.
    EXPECT_EQ(picture.pixelColor(CellLeft(1) + 10, CellTop(0) + 1), QColor(255, 128, 0));
    // Column 4 lies outside the selection, so the same height there must not have the frame's
    // colour.
    EXPECT_NE(picture.pixelColor(CellLeft(4) + 10, CellTop(0) + 1), QColor(255, 128, 0));
    // A plain arrow drops it.
    QTest::keyClick(form1().PaintBox1, Qt::Key_Left);
    EXPECT_FALSE(form1().Selection().has_value());
}

TEST_F(EditorFlowsTest, DragWithTheLeftButtonSelectsFromThePressedCell) {
    EmptyLines(3);
    // Puts the cursor elsewhere first, so a selection that started from the old cursor instead of
    // the pressed cell would give another rectangle.
    PressCell(4, 2);
    QTest::mousePress(form1().PaintBox1, Qt::LeftButton, {}, CellCentre(2, 0));
    // A move is caused by no button, hence NoButton, but lists the left one as held; that state
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, CellCentre(3, 1),
                     form1().PaintBox1->mapToGlobal(CellCentre(3, 1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the drag is handled before the release, and the event may
    // live on the stack.
    QApplication::sendEvent(form1().PaintBox1, &move);
    QTest::mouseRelease(form1().PaintBox1, Qt::LeftButton, {}, CellCentre(3, 1));
    ASSERT_TRUE(form1().Selection().has_value());
    EXPECT_EQ(*form1().Selection(), (CellRect{2, 0, 2, 2}));
    // The cursor follows the drag to its last cell while the selection stays anchored at (2, 0).
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(CursorRow, 1);
}

TEST_F(EditorFlowsTest, CopiedSelectionArrivesWholeInTheNextRunAsOneUndoableStep) {
    EmptyLines(2);
    SetCell(0, 0, kContact);
    SetCell(1, 1, kCoil);
    PressCell(0, 0);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form1().PaintBox1, Qt::Key_Down, Qt::ShiftModifier);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The clipboard format is plain text: cells joined by semicolons, each line ended by CR LF,
    // with empty cells written out so that the block keeps its shape.
    const std::string expected = kContact + ";" + std::string(EmptyCellText) + "\r\n" +
                                 std::string(EmptyCellText) + ";" + kCoil + "\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);

    RestartEditor();
    EmptyLines(3);
    PressCell(5, 1);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(GetCell(5, 1), kContact);
    EXPECT_EQ(GetCell(6, 2), kCoil);
    EXPECT_EQ(GetCell(6, 1), EmptyCellText);
    EXPECT_EQ(*form1().Selection(), (CellRect{5, 1, 2, 2}));
    // Four cells arrive but the history grows by one, so the single undo below empties them all.
    EXPECT_EQ(form1().UndoStack()->count(), 1);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(LadderSheet, std::vector<std::string>(3, EmptyRowText()));
}

TEST_F(EditorFlowsTest, CutEmptiesTheSelectionAndKeepsItsCells) {
    EmptyLines(1);
    SetCell(3, 0, kContact);
    SetCell(4, 0, kContact);
    PressCell(3, 0);
    // Extends the selection to columns 3 and 4 of one line, the two filled cells.
    QTest::keyClick(form1().PaintBox1, Qt::Key_Right, Qt::ShiftModifier);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              kContact + ";" + kContact + "\r\n");
}

// The clipboard text is a std::string because several rows are put together from kContact.
struct RefusedPaste {
    const char* name;
    std::string clipboard;
    int col;
    int row;
    const char* message;
};

class RefusedPasteTest : public EditorFlowsTest,
                         public ::testing::WithParamInterface<RefusedPaste> {};

TEST_P(RefusedPasteTest, ChangesNothingAndSaysWhy) {
    EmptyLines(2);
    const std::vector<std::string> before = LadderSheet;
    // Set directly and not by a copy, so that text no copy would produce can be tried as well.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(GetParam().clipboard));
    // The paste goes to the cursor's cell, which makes this the top left corner of the block.
    PressCell(GetParam().col, GetParam().row);
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Exactly one message, and the check also guards the index on the next line.
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QString::fromLatin1(GetParam().message));
    EXPECT_EQ(LadderSheet, before);
    // A refused paste must not leave an empty step in the history either.
    EXPECT_EQ(form1().UndoStack()->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, RefusedPasteTest,
    ::testing::Values(RefusedPaste{"PlainText", "hello", 0, 0,
                                   "The clipboard holds no cells of a ladder sheet."},
                      RefusedPaste{"DamagedCell", kContact + ";4@0&0@X1\r\n", 0, 0,
                                   "The clipboard holds no cells of a ladder sheet."},
                      RefusedPaste{"PastTheLastColumn", kContact + ";" + kContact + "\r\n", 11, 0,
                                   "2 x 1 cells do not fit at column 11 of line 0."},
                      RefusedPaste{"BelowTheLastLine", kContact + "\r\n" + kContact + "\r\n", 0, 1,
                                   "1 x 2 cells do not fit at column 0 of line 1."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorFlowsTest, ArrowsScrollOnlyAsFarAsTheCursorNeeds) {
    form1().resize(500, 400);
    // Lets the pending layout events run, so that the scroll bar has its range for the new size.
    QTest::qWait(0);
    QScrollBar* sideways = form1().ScrollBox1->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0) << "the view must be wider than its area for this test";
    EmptyLines(2);
    PressCell(0, 0);
    // One key goes to the view and the next to the scroll area around it; both must move the
    // cursor, giving column 2.
    QTest::keyClick(form1().PaintBox1, Qt::Key_Right);
    QTest::keyClick(form1().ScrollBox1, Qt::Key_Right);
    EXPECT_EQ(CursorCol, 2);
    EXPECT_EQ(sideways->value(), 0);
    // Nine more steps take the cursor from column 2 to 11, the last one.
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(form1().ScrollBox1, Qt::Key_Right);
    EXPECT_EQ(CursorCol, 11);
    // The part of the view now on show, in the view's own coordinates: it begins at the scroll
    // offset and has the viewport's size.
    const QRect visible(QPoint(sideways->value(), 0), form1().ScrollBox1->viewport()->size());
    // Tests the last pixel column of the cell, so a cell only partly scrolled in fails.
    EXPECT_TRUE(visible.contains(CellLeft(11) + CellWidth - 1, 0));
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(form1().ScrollBox1, Qt::Key_Left);
    EXPECT_EQ(CursorCol, 0);
    // Back at the left edge, the rail shows again.
    EXPECT_EQ(sideways->value(), 0);
}

struct MoveCase {
    const char* name;
    // Takes the base fixture because StatusBarTest needs this struct complete as its parameter and
    // is declared after it; moves that need more cast the reference back.
    std::function<void(EditorFlowsTest&)> move;
    // The status bar's column and line, counted from 1 as the messages count them.
    const char* col;
    const char* row;
    // The number of lines expected after "End_line_number ".
    const char* lines;
};

// The using declarations make protected fixture members public, since the lambdas in the table are
// not members and could not call them otherwise.
class StatusBarTest : public EditorFlowsTest, public ::testing::WithParamInterface<MoveCase> {
public:
    using MainWindowFixture::Action;
    using MainWindowFixture::EmptyLines;
    using MainWindowFixture::form1;
    using MainWindowFixture::PressKeys;
};

TEST_P(StatusBarTest, ShowsTheCursorAfterTheMove) {
    EmptyLines(3);
    PressCell(2, 1);
    GetParam().move(*this);
    EXPECT_EQ(form1().StatusBar1[0]->text(), QString::fromLatin1(GetParam().col));
    EXPECT_EQ(form1().StatusBar1[1]->text(), QString::fromLatin1(GetParam().row));
    EXPECT_EQ(form1().StatusBar1[2]->text(),
              QStringLiteral("End_line_number ") + QString::fromLatin1(GetParam().lines));
}

// Each row starts from "3", "2", "3". Right changes only the column, to "4", while inserting and
// deleting a line keep the cursor and change the line count to "4" and "2".
INSTANTIATE_TEST_SUITE_P(
    Moves, StatusBarTest,
    ::testing::Values(
        MoveCase{"Right",
                 [](EditorFlowsTest& t) { QTest::keyClick(t.form1().PaintBox1, Qt::Key_Right); },
                 "4", "2", "3"},
        MoveCase{"Down",
                 [](EditorFlowsTest& t) { QTest::keyClick(t.form1().PaintBox1, Qt::Key_Down); },
                 "3", "3", "3"},
        MoveCase{
            "InsertLine",
            [](EditorFlowsTest& t) { static_cast<StatusBarTest&>(t).Action("Insert")->trigger(); },
            "3", "2", "4"},
        MoveCase{
            "DeleteLine",
            [](EditorFlowsTest& t) { static_cast<StatusBarTest&>(t).Action("Delete")->trigger(); },
            "3", "2", "2"},
        MoveCase{"UndoOfAPlacement",
                 [](EditorFlowsTest& t) {
                     // Places an element at the starting cell; Left and Up then leave that line,
                     // so only an undo that takes the cursor back to the edited cell shows "3" and
                     // "2".
                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Space);
                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Left);
                     QTest::keyClick(t.form1().PaintBox1, Qt::Key_Up);
                     static_cast<StatusBarTest&>(t).PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
                 },
                 "3", "2", "3"},
        MoveCase{"CompileToTheFault",
                 [](EditorFlowsTest& t) {
                     // Replaces the three lines of the test's start, hence the line count "1".
                     static_cast<StatusBarTest&>(t).EmptyLines(1);
                     SetCell(0, 0, kContact);
                     // With a contact in column 0 and a coil in column 11 the rung has a gap from
                     // column 1 on, and that is where the cursor is expected: "2", "1".
                     SetCell(11, 0, "8@0&0@Y000&0&0&0@0");
                     // Has to exist before the click, because the compile reports the fault in a
                     // message box.
                     ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
                     t.ClickButton("ToolButton18");
                 },
                 "2", "1", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorFlowsTest, EveryToolbarButtonHasATooltipWithItsKey) {
    const std::vector<std::pair<const char*, QString>> tips = {
        {"ToolButton1", QStringLiteral("New (Ctrl+N)")},
        {"ToolButton5", QStringLiteral("Open (Ctrl+O)")},
        {"ToolButton2", QStringLiteral("Save (Ctrl+S)")},
        {"Undo1", QStringLiteral("Undo (Ctrl+Z)")},
        {"ToolButton18", QStringLiteral("Compile (F9)")},
        {"ToolButton3", QStringLiteral("Normally open contact (N)")},
        {"ToolButton7", QStringLiteral("Vertical link (\\)")},
        {"ToolButton8", QStringLiteral("Horizontal line (Space)")},
        {"ToolButton16", QStringLiteral("Delete (Del)")},
        {"ToolButton27", QStringLiteral("Compare contact >= (6)")},
        {"ToolButton29", QStringLiteral("Function box (B)")},
    };
    for (const auto& [name, tip] : tips) {
        // Gives the button the toolbar made for the action, or null if the action is not on this
        // toolbar, so it is checked before use.
        QWidget* button = form1().ToolBar1->widgetForAction(Action(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), tip) << name;
    }
    // The table names only some buttons; this pass makes sure that the others have some tooltip
    // too. Separators are actions as well and are skipped.
    for (QAction* action : form1().ToolBar1->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(form1().ToolBar1->widgetForAction(action)->toolTip().isEmpty());
        }
    }
}

}  // namespace
}  // namespace vornlet
