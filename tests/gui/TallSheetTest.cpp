// Sheets taller than a widget may be (Qt stops a widget's height at 16,777,215 pixels, about
// 409,000 lines) in the real editor: painting leaves LineCount as the sheet has it, so the
// compile reads every line, and the view scrolls by rows to the END row of the longest sheet.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "MainWindowFixture.h"
#include "SheetImage.h"
#include "compiler/Listing.h"
#include "sheet/LadderFile.h"
#include "sheet/UiHooks.h"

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

}  // namespace
}  // namespace vornlet
