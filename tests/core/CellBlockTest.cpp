// Rectangles of cells as clipboard text: copied, read back, checked and pasted.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "SheetTestRows.h"
#include "core/sheet/CellBlock.h"

namespace vornlet {
namespace {

// The text has four fields split by '@': the kind number, a link pair, four operands and a last
// field. In the pair, a first item of 3 marks a link and 0 none.
const std::string kContact = "4@0&0@X000&0&0&0@0";
const std::string kLinkedContact = "4@3&0@X001&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";
const std::string kEmpty(EmptyCellText);

class CellBlockTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the recorder is fresh and already exists
    // when SetUp starts the module.
    void SetUp() override { StartSheetModule(); }
    HookRecorder hooks;
};

TEST_F(CellBlockTest, CopiedRectangleIsTheRowsOwnTextRowByRow) {
    UseSheet({RowWith({{0, kContact}, {11, kCoil}}), RowWith({{1, kLinkedContact}})});
    // The rectangle is column, row, width, height. The coil in column 11 lies outside the two
    // columns taken, and the last row ends in a line break too.
    EXPECT_EQ(CopyCellsText({0, 0, 2, 2}),
              kContact + ";" + kEmpty + "\r\n" + kEmpty + ";" + kLinkedContact + "\r\n");
    // A whole line copies as the line itself.
    EXPECT_EQ(CopyCellsText({0, 0, 12, 1}), LadderSheet[0] + "\r\n");
}

TEST_F(CellBlockTest, CopiedTextReadsBackAsTheSameBlock) {
    UseSheet({RowWith({{0, kContact}}), RowWith({{1, kLinkedContact}})});
    // The copied text ends in a line break, which must not add a third, empty row.
    const auto block = ParseCellBlock(CopyCellsText({0, 0, 2, 2}));
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(*block, (CellBlock{{kContact, kEmpty}, {kEmpty, kLinkedContact}}));
}

struct BadText {
    const char* name;
    std::string text;
};

// The parameter interface is added to the sheet fixture, so each damaged text is parsed with the
// module started.
class DamagedClipboardTest : public CellBlockTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(DamagedClipboardTest, IsNoBlock) {
    EXPECT_FALSE(ParseCellBlock(GetParam().text).has_value());
}

// Each text breaks the form in its own way. 17 is one past the highest kind, and a full line of
// twelve cells plus one more makes thirteen. The name becomes part of the test name, so it must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedClipboardTest,
    ::testing::Values(BadText{"Empty", ""}, BadText{"PlainWords", "hello world\r\n"},
                      BadText{"RowsOfTwoWidths", kContact + ";" + kEmpty + "\r\n" + kCoil + "\r\n"},
                      BadText{"KindOutOfRange", "17@0&0@X000&0&0&0@0\r\n"},
                      BadText{"MissingOperand", "4@0&0@X000&0&0@0\r\n"},
                      BadText{"LinkNotANumber", "4@a&0@X000&0&0&0@0\r\n"},
                      BadText{"ThirteenCells", RowWith({}) + ";" + kEmpty + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellBlockTest, BlockFitsOnlyWithinTheColumnsAndTheLadderLines) {
    UseSheet({RowWith({}), RowWith({})});
    const CellBlock twoByTwo{{kContact, kEmpty}, {kEmpty, kCoil}};
    EXPECT_TRUE(BlockFits(twoByTwo, 10, 0));
    EXPECT_FALSE(BlockFits(twoByTwo, 11, 0));
    EXPECT_FALSE(BlockFits(twoByTwo, 0, 1));
    EXPECT_FALSE(BlockFits(twoByTwo, 0, 2));
}

TEST_F(CellBlockTest, PastedCellsLandAtThePlaceAndTheFirstLineLosesItsLinks) {
    UseSheet({RowWith({}), RowWith({}), RowWith({})});
    const CellBlock block{{kLinkedContact}, {kLinkedContact}};
    PasteCells(block, 3, 0);
    EXPECT_EQ(GetCell(3, 0), "4@0&0@X001&0&0&0@0");
    EXPECT_EQ(GetCell(3, 1), kLinkedContact);
    EXPECT_EQ(LadderSheet[2], RowWith({}));
}

TEST_F(CellBlockTest, ClearedRectangleIsEmptyAndTheRestStays) {
    UseSheet({RowWith({{0, kContact}, {1, kContact}, {2, kContact}})});
    // Width 2 from column 1 clears columns 1 and 2, which leaves column 0 alone.
    ClearCells({1, 0, 2, 1});
    EXPECT_EQ(LadderSheet[0], RowWith({{0, kContact}}));
}

}  // namespace
}  // namespace vornlet
