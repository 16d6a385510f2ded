// The Tools menu on the real main window: the cross reference window and a double-click on
// one of its places, the program check's warnings in the message pane after a compile and on
// their own, and a click on a warning.
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "gui/app/CrossReferenceWindow.h"
#include "gui/app/MainWindow.h"

namespace vornlet::test {
namespace {

class ToolsTest : public MainWindowFixture {
protected:
    void Sheet(const std::vector<std::string>& rows) {
        LoadSheet(testing::BuildRows(rows));
        form1().ScrollBox1->SetSheetHeight(SheetViewHeight());
    }

    // The pane's lines, as a person reads them.
    QStringList PaneLines() { return form1().RichEdit1->toPlainText().split(u'\n'); }

    // A click on line k of the message pane (from 0).
    void ClickPaneLine(int k) {
        QTextEdit* pane = form1().RichEdit1;
        QTextCursor cursor(pane->document()->findBlockByNumber(k));
        const QRect line = pane->cursorRect(cursor);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, line.center() + QPoint(20, 0));
    }
};

// A double coil of Y000 in rungs 1 and 3, M001 read in rung 2 and written in rung 3.
const std::vector<std::string> kProgram = {
    "X000 ~~ (Y000)",
    "Y000 /M001 ~~ (T002,K10)",
    "T002 ~~ (Y000)",
    "X001| ~~ (M001)",
};

TEST_F(ToolsTest, CrossReferenceListsReadsAndWritesAndADoubleClickGoesThere) {
    Sheet(kProgram);
    Action("CrossReference1")->trigger();
    CrossReferenceWindow* window = form1().CrossReferenceView();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QTreeWidget* tree = window->Tree();
    QStringList rows;
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* row = tree->topLevelItem(k);
        rows << row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
    }
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("X000|rung 1 line 1|"),
                        QStringLiteral("X001|rung 3 line 4|"),
                        QStringLiteral("Y000|rung 2 line 2|rung 1 line 1, rung 3 line 3"),
                        QStringLiteral("M001|rung 2 line 2|rung 3 line 4"),
                        QStringLiteral("T002|rung 3 line 3|rung 2 line 2"),
                    }));
    // Y000's second write, OUT in the last column of line 3.
    QTreeWidgetItem* y0 = tree->topLevelItem(2);
    ASSERT_EQ(y0->childCount(), 3);
    EXPECT_EQ(y0->child(2)->text(2), QStringLiteral("rung 3 line 3 column 12: OUT"));
    tree->expandItem(y0);
    tree->scrollToItem(y0->child(2));
    const QPoint at = tree->visualItemRect(y0->child(2)).center();
    // As a person double-clicks: a press and release, then the double-click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(CursorRow, 2);
    EXPECT_EQ(CursorCol, 11);
    EXPECT_EQ(form1().StatusBar1[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("3"));

    // Shown again, it lists the sheet as it is now.
    Sheet({"X005 ~~ (Y007)"});
    Action("CrossReference1")->trigger();
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Y007"));
}

TEST_F(ToolsTest, ACompileShowsTheWarningsAfterItsSummaryAndAClickGoesToOne) {
    Sheet(kProgram);
    ClickButton("ToolButton18");
    ClickButton("ToolButton15");
    EXPECT_EQ(PaneLines(),
              (QStringList{PaneLines().constFirst(),
                           QStringLiteral("Warning: Y000 is written by OUT in more than one rung "
                                          "(rungs 1 and 3)")}));
    EXPECT_TRUE(PaneLines().constFirst().startsWith(QStringLiteral("3 rungs and ")));
    EXPECT_TRUE(PaneLines().constFirst().endsWith(
        QStringLiteral("written; every rung was checked against the diagram.")));
    ASSERT_EQ(form1().PaneWarnings().size(), 1u);
    PutCursorRow(3);
    PutCursorCol(0);
    ClickPaneLine(1);
    EXPECT_EQ(CursorRow, 0);
    EXPECT_EQ(CursorCol, 11);
    // A click on the summary line moves nothing.
    PutCursorRow(3);
    ClickPaneLine(0);
    EXPECT_EQ(CursorRow, 3);
}

TEST_F(ToolsTest, ProgramCheckShowsThePaneWithItsCountAndWarnings) {
    Sheet({"X000 ~~ [SET,M000]", "M000 ~~ (T000,K5)"});
    ASSERT_FALSE(form1().Panel3->isVisible());
    Action("ProgramCheck1")->trigger();
    EXPECT_TRUE(form1().Panel3->isVisible());
    EXPECT_EQ(PaneLines(),
              (QStringList{QStringLiteral("Program check: 2 warnings"),
                           QStringLiteral("Warning: M000 is SET but never RST (rung 1)"),
                           QStringLiteral("Warning: T000 times but its contact is never read "
                                          "(rung 2)")}));
    ClickPaneLine(2);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorCol, 11);

    Sheet({"X000 ~~ (Y000)", "Y000 ~~ (M000)", "M000 ~~ (Y001)", "Y001"});
    Action("ProgramCheck1")->trigger();
    EXPECT_EQ(PaneLines(), QStringList{QStringLiteral("Program check: no warnings")});
}

}  // namespace
}  // namespace vornlet::test
