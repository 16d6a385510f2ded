// Compiling from the main window: a program drawn with the toolbar and the command window,
// a refused rung shown in the error box and the message pane with the cursor on the fault,
// and the figures of a compile that wrote its listing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "command/CommandWindow.h"
#include "compiler/ListingGrid.h"
#include "transfer/StlWindow.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

class MainWindowCompileTest : public MainWindowFixture {
protected:
    void Type(const char* button, const char* text) {
        ClickButton(button);
        QTest::keyClicks(form2().Edit1(), QString::fromLatin1(text));
        QTest::keyClick(form2().Edit1(), Qt::Key_Return);
    }

    std::vector<std::string> ListedRows() const {
        std::vector<std::string> rows;
        for (int r = 1; r < ListingRowCount; ++r) {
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
    ASSERT_EQ(GetCell(11, 0), "8@0&0@Y000&0&0&0@0");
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
    EXPECT_EQ(ListingRowCount, 1);
}

TEST_F(MainWindowCompileTest, FilledLineCompilesAndThePaneGivesTheFigures) {
    Type("ToolButton3", "x000");
    Type("ToolButton9", "y000");
    Action("AutoLine1")->trigger();
    ClickButton("ToolButton18");
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_EQ(form1().RichEdit1->toPlainText(),
              QStringLiteral(
                  "1 rung and 3 statements written; every rung was checked against the diagram."));
    // The pane is not opened for a compile that went through.
    EXPECT_FALSE(form1().Panel3->isVisible());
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
    ClickButton("ToolButton7");
    PressCell(0, 2);
    Type("ToolButton3", "x002");
    Type("ToolButton9", "t000,k50");
    for (int row = 0; row < 3; ++row) {
        if (row == 1)
            continue;
        PressCell(5, row);
        Action("AutoLine1")->trigger();
    }
    ClickButton("ToolButton18");
    EXPECT_EQ(ListedRows(), (std::vector<std::string>{"LD X000", "OR Y000", "ANI X001", "OUT Y000",
                                                      "LD X002", "OUT T000 K50", "END"}));
}

}  // namespace
}  // namespace vornlet
