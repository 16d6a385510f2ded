// Compiling from the main window: a program drawn with the toolbar and the command window,
// a refused rung shown in the error box and the message pane with the cursor on the fault,
// and the figures of a compile that wrote its listing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "TestPeer.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/ListingGrid.h"
#include "core/sheet/LadderSheet.h"
#include "gui/command/CommandWindow.h"
#include "gui/transfer/StlWindow.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

// Compiles small ladder programs through the main window's own controls and checks the statement
// grid, the message pane, the error box and the question that Send asks. A test draws with element
// buttons and AutoLine1, presses ToolButton18 to compile, and reads the outcome from the global
// statement grid and from form1 and form3. Where a box is due, the ModalAnswers holding its answer
// is set up before the click that raises it. The fixture restarts the sheet and compiler modules
// for each test, so no listing carries over.
class MainWindowCompileTest : public MainWindowFixture {
protected:
    // Skips grid row 0 and joins columns 1 to 5 of each later row with blanks, stopping at the
    // first empty operand: OUT, T000 and K50 become "OUT T000 K50". A grid of one row gives an
    // empty vector.
    std::vector<std::string> ListedRows() const {
        std::vector<std::string> rows;
        for (int r = 1; r < ListingRowCount(); ++r) {
            std::string row = StatementGrid().Cell(1, r);
            for (int c = 2; c < 6 && !StatementGrid().Cell(c, r).empty(); ++c) {
                row += ' ' + StatementGrid().Cell(c, r);
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(MainWindowCompileTest, GapIsRefusedWithTheRungInThePaneAndTheCursorOnTheEmptyCell) {
    PressCell(0, 0);
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    // The output lands in the last column, not beside the contact, so columns 1 to 10 stay empty
    // and form the gap.
    ASSERT_EQ(GetCell(11, 0), "8@0&0@Y000&0&0&0@0");
    // Takes the cursor away from the gap's first cell, so that finding it in column 1 afterwards
    // proves that the refused compile moved it.
    PressCell(6, 0);

    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    ClickButton("ToolButton18");
    const std::string reason =
        "line 1 has a gap: the empty cell in column 2 opens the path to its output";
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0].toStdString(),
              "Rung at lines 1 to 1 cannot be written as a statement list: " + reason);
    EXPECT_EQ(form1().RichEdit1->toPlainText().toStdString(), "Rung at lines 1 to 1: " + reason);
    EXPECT_TRUE(form1().Panel3->isVisible());
    EXPECT_EQ(CursorCol, 1);
    EXPECT_EQ(CursorRow, 0);
    EXPECT_EQ(ListingRowCount(), 1);
}

TEST_F(MainWindowCompileTest, FilledLineCompilesAndThePaneGivesTheFigures) {
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    // Fills columns 1 to 10 with horizontal line; without this step the program would be refused
    // for its gap.
    Action("AutoLine1")->trigger();
    ClickButton("ToolButton18");
    // END is listed without having been drawn, and it counts as a statement: hence 3 in the pane's
    // text.
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_EQ(form1().RichEdit1->toPlainText(),
              QStringLiteral(
                  "1 rung and 3 statements written; every rung was checked against the diagram.\n"
                  "Warning: Y000 is written but never read (rung 1)"));
    // The pane is not opened for a compile that went through.
    EXPECT_FALSE(form1().Panel3->isVisible());
}

TEST_F(MainWindowCompileTest, ARefusedCompileKeepsTheFiguresAndTheListingOfTheLastOneThrough) {
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    Action("AutoLine1")->trigger();
    ClickButton("ToolButton18");
    EXPECT_EQ(form1().LastCompileSummary().rungs, 1);
    EXPECT_EQ(form1().LastCompileSummary().statements, 3);
    // A gap in the line: the compile is refused.
    PressCell(5, 0);
    // Empties the cell under the cursor, column 5, which cuts the path between X000 and Y000.
    ClickButton("ToolButton16");
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    ClickButton("ToolButton18");
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(form1().LastCompileSummary().rungs, 1);
    EXPECT_EQ(form1().LastCompileSummary().statements, 3);
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
}

TEST_F(MainWindowCompileTest, SealInCircuitWithATimerCompilesToItsListing) {
    EmptyLines(3);
    Type("ToolButton3", "x000");
    PressCell(1, 0);
    Type("ToolButton4", "x001");
    Type("ToolButton9", "y000");
    // The holding contact under X000, linked up at its right edge.
    PressCell(0, 1);
    Type("ToolButton3", "y000");
    // The contact took the cursor on beside it.
    PressCell(0, 1);
    // Adds the vertical link to the cell under the cursor and keeps the Y000 contact there, so the
    // cursor has to be back in column 0 first.
    ClickButton("ToolButton7");
    PressCell(0, 2);
    Type("ToolButton3", "x002");
    Type("ToolButton9", "t000,k50");
    // Row 1 is left out because it holds just the parallel contact, which joins row 0 through its
    // link; AutoLine1 would fill its empty cells as well.
    for (int row = 0; row < 3; ++row) {
        if (row == 1)
            continue;
        PressCell(5, row);
        Action("AutoLine1")->trigger();
    }
    ClickButton("ToolButton18");
    // OR Y000 comes before ANI X001 because the link closes the branch around X000 alone. Row 2 is
    // not linked to the rows above, so it starts a rung of its own with LD.
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OR Y000", "ANI X001", "OUT Y000",
                                                      "LD X002", "OUT T000 K50", "END"}));
}

TEST(ErrorBoxText, TheSystemsOwnTextGetsTheRungAndTheReasonAsASecondLine) {
    // The arguments used here are the text of what(), the reason, and the rung's first and last
    // line, 2 and 4.
    const RungError bare("List index out of bounds (-1)", "line 3 has a gap", 2, 4, 1, 2);
    EXPECT_EQ(TForm1::ErrorBoxText(bare).toStdString(),
              "List index out of bounds (-1)\nRung at lines 2 to 4: line 3 has a gap");
    // A text that says why already stays one line.
    const RungError told(
        "Rung at lines 2 to 4 cannot be written as a statement list: line 3 has "
        "a gap",
        "line 3 has a gap", 2, 4, 1, 2);
    EXPECT_EQ(TForm1::ErrorBoxText(told), QString::fromLatin1(told.what()));
}

TEST_F(MainWindowCompileTest, ListingMarkedOlderAfterAChangeAndAFailedCompileUntilTheNextCompile) {
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    Action("AutoLine1")->trigger();
    // Before the first compile there is no listing, and that counts as not current.
    EXPECT_FALSE(form3().ListingCurrent());
    ClickButton("ToolButton18");
    EXPECT_TRUE(form3().ListingCurrent());
    EXPECT_TRUE(form3().StaleLine->isHidden());

    PressCell(4, 0);
    ClickButton("ToolButton16");
    EXPECT_FALSE(form3().ListingCurrent());
    EXPECT_FALSE(form3().StaleLine->isHidden());
    {
        ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
        ClickButton("ToolButton18");
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    // The failed compile left the old listing in the grid, marked.
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_FALSE(form3().StaleLine->isHidden());
    // Undone, compiled again: current.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ClickButton("ToolButton18");
    EXPECT_TRUE(form3().ListingCurrent());
    EXPECT_TRUE(form3().StaleLine->isHidden());
}

// One state of the listing and one answer to the question. With compiledBefore false nothing was
// compiled; with true the diagram was changed after its compile.
struct SendQuestionCase {
    const char* name;
    bool compiledBefore;
    QMessageBox::StandardButton answer;
    const char* question;
    std::vector<std::string> received;  // lines the listener got; none: no connection
};

class SendQuestionTest : public MainWindowCompileTest,
                         public ::testing::WithParamInterface<SendQuestionCase> {};

TEST_P(SendQuestionTest, AsksBeforeSendingAStaleListingOrNone) {
    const SendQuestionCase& c = GetParam();
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    Action("AutoLine1")->trigger();
    if (c.compiledBefore) {
        ClickButton("ToolButton18");
        // Goes back to column 0 so that X005 replaces X000. The listing still says X000, so the
        // line received tells whether the old listing was sent or a new one compiled.
        PressCell(0, 0);
        Type("ToolButton3", "x005");
    }
    test::TestPeer peer(test::PeerKind::ReadAll);
    form3().PortEdit->setText(QString::fromStdString(peer.PortText()));
    const QString labelBefore = form3().ResultText();
    ModalAnswers answers({ModalAnswers::Click(c.answer)});
    // The spy must exist before the click, since the signal may come while the click is still
    // being handled. For the same reason the count is looked at before wait(), which would
    // otherwise wait for a further signal.
    QSignalSpy finished(&form3(), &TForm3::sendFinished);
    QTest::mouseClick(form3().BitBtn1, Qt::LeftButton);
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0], QString::fromLatin1(c.question));
    if (c.answer == QMessageBox::Cancel) {
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(form3().ResultText(), labelBefore);
    } else {
        // Every Send ends within its own time-outs; the bound only keeps a fault from hanging.
        EXPECT_TRUE(finished.count() > 0 || finished.wait(120000));
    }
    std::string wire;
    for (const std::string& line : c.received)
        wire += line + "\r\n";
    const std::vector<std::string> connections = peer.Finish();
    if (c.answer == QMessageBox::Cancel) {
        EXPECT_TRUE(connections.empty());
    } else {
        // Ignore without a listing still makes one connection and sends nothing over it, so the
        // number of connections is checked apart from the content; received is empty there just as
        // it is for Cancel.
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_EQ(connections[0], wire);
    }
}

// Both states with each of the three answers; Yes compiles first, then sends. The expected lines
// match five columns with a blank before each: " LD X000   " ends in three blanks for three empty
// columns, " END    " in four.
INSTANTIATE_TEST_SUITE_P(
    Answers, SendQuestionTest,
    ::testing::Values(
        SendQuestionCase{
            "NoListingCancel", false, QMessageBox::Cancel, "There is no listing yet.", {}},
        SendQuestionCase{"NoListingCompileFirst",
                         false,
                         QMessageBox::Yes,
                         "There is no listing yet.",
                         {" LD X000   ", " OUT Y000   ", " END    "}},
        SendQuestionCase{
            "NoListingSendAnyway", false, QMessageBox::Ignore, "There is no listing yet.", {}},
        SendQuestionCase{
            "StaleCancel", true, QMessageBox::Cancel, "The listing is older than the diagram.", {}},
        SendQuestionCase{"StaleCompileFirst",
                         true,
                         QMessageBox::Yes,
                         "The listing is older than the diagram.",
                         {" LD X005   ", " OUT Y000   ", " END    "}},
        SendQuestionCase{"StaleSendAnyway",
                         true,
                         QMessageBox::Ignore,
                         "The listing is older than the diagram.",
                         {" LD X000   ", " OUT Y000   ", " END    "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet
