// Sheets taller than a widget may be (Qt stops a widget's height at 16,777,215 pixels, about
// 409,000 lines) in the real editor: painting leaves LineCount as the sheet has it, so the
// compile reads every line, and the view scrolls by rows to the END row of the longest sheet.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "MainWindowFixture.h"
#include "SheetImage.h"
#include "core/base/UiHooks.h"
#include "core/compiler/Listing.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Empty lines with the only rung on the last: X000 drives Y000.
std::vector<std::string> RungAtTheEnd(size_t lines) {
    std::vector<std::string> rows(lines, EmptyRowText());
    std::string& last = rows.back();
    std::string row;
    for (int col = 0; col < 12; ++col) {
        const std::string_view cell = col == 0    ? "4@0&0@X000&0&0&0@0"
                                      : col == 11 ? "8@0&0@Y000&0&0&0@0"
                                                  : HLineCellText;
        row += (col == 0 ? "" : ";") + std::string(cell);
    }
    last = row;
    return rows;
}

struct TallCase {
    const char* name;
    size_t lines;
};

class TallSheetTest : public test::MainWindowFixture,
                      public ::testing::WithParamInterface<TallCase> {};

TEST_P(TallSheetTest, PaintedAtItsEndCompilesWhole) {
    const size_t lines = GetParam().lines;
    LoadSheet(RungAtTheEnd(lines));
    // As opening a file leaves it: the new height, then a repaint.
    SetViewHeight(SheetViewHeight());
    QScrollBar* bar = form1().ScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QImage shown = form1().PaintBox1->grab().toImage();
    EXPECT_EQ(LineCount, static_cast<int>(lines));

    // The last line and the END row below it at the bottom of the view.
    const int origin = form1().PaintBox1->Origin().y();
    const int lastLine = static_cast<int>(lines) - 1;
    EXPECT_EQ(origin / RowHeight + form1().ScrollBox1->VisibleRows(), static_cast<int>(lines) + 1);
    EXPECT_TRUE(test::PixelIs(shown, CellLeft(5), WireY(lastLine) - origin, test::kBlue));
    EXPECT_TRUE(test::PixelIs(shown, CellLeft(5), WireY(lastLine + 1) - origin, test::kBlue));
    EXPECT_GT(test::CountColour(shown, QRect(602, CellTop(lastLine + 1) - origin + 16, 24, 16),
                                test::kRed),
              10);

    const Listing listing = form1().Compile();
    EXPECT_EQ(ListingTextLines(listing), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_EQ(LineCount, static_cast<int>(lines));
}

INSTANTIATE_TEST_SUITE_P(Sheets, TallSheetTest,
                         ::testing::Values(TallCase{"BeyondTheWidgetLimit", 420'000},
                                           TallCase{"TheMostLinesAllowed", MaxSheetLines}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScrolledViewTest : public test::MainWindowFixture {
protected:
    // The centre of a cell as the view shows it, the view scrolled to topRow.
    static QPoint Shown(int col, int row, int topRow) {
        return {CellLeft(col) + 25, CellTop(row - topRow) + 20};
    }
};

// Far down a sheet, presses, keys, the drawn cursor and a drag all meet the rows shown.
TEST_F(ScrolledViewTest, PressesKeysAndDragsFarDownActOnTheRowsShown) {
    EmptyLines(5000);
    QScrollBar* bar = form1().ScrollBox1->verticalScrollBar();
    bar->setValue(4000);
    EXPECT_EQ(form1().PaintBox1->Origin(), QPoint(0, 4000 * RowHeight));
    QTest::mouseClick(form1().PaintBox1, Qt::LeftButton, {}, Shown(3, 4002, 4000));
    EXPECT_EQ(CursorCol, 3);
    EXPECT_EQ(CursorRow, 4002);
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("4003"));
    QTest::keyClick(form1().PaintBox1, Qt::Key_Space);
    EXPECT_EQ(GetCell(3, 4002), HLineCellText);
    const QImage shown = form1().PaintBox1->grab().toImage();
    EXPECT_TRUE(test::PixelIs(shown, CellLeft(3) + 5, WireY(2), test::kYellow));
    EXPECT_TRUE(test::PixelIs(shown, CellLeft(4) + 5, WireY(2), test::kFace));

    // The cursor leaving the top row scrolls one row, no more.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form1().PaintBox1, Qt::Key_Up);
    EXPECT_EQ(CursorRow, 3999);
    EXPECT_EQ(bar->value(), 3999);
    const int bottom = 3999 + form1().ScrollBox1->VisibleRows() - 1;
    for (int row = CursorRow; row <= bottom; ++row)
        QTest::keyClick(form1().PaintBox1, Qt::Key_Down);
    EXPECT_EQ(CursorRow, bottom + 1);
    EXPECT_EQ(bar->value(), 4000);

    bar->setValue(3999);
    QTest::mousePress(form1().PaintBox1, Qt::LeftButton, {}, Shown(2, 3999, 3999));
    QMouseEvent move(QEvent::MouseMove, Shown(3, 4000, 3999),
                     form1().PaintBox1->mapToGlobal(Shown(3, 4000, 3999)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form1().PaintBox1, &move);
    QTest::mouseRelease(form1().PaintBox1, Qt::LeftButton, {}, Shown(3, 4000, 3999));
    ASSERT_TRUE(form1().Selection().has_value());
    EXPECT_EQ(*form1().Selection(), (CellRect{2, 3999, 2, 2}));
}

}  // namespace
}  // namespace vornlet
