// Random sheets, damaged cells among them, through the whole compiler: every run either
// writes a listing or fails with one of the system's errors and leaves the grid as it was.
#include <gtest/gtest.h>

#include <random>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"

namespace vornlet::testing {
namespace {

void RunPipeline() {
    IntermediateCode.clear();
    SegmentRungs();
    TranslateRungs();
    BuildListing();
}

void RunCheckedCompile() {
    CompileLadder();
}

TEST_F(CompilerTest, RandomSheetsCompileOrFailCleanly) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> lines(1, 7);
    int listed = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> sheet;
        for (int r = lines(random); r > 0; --r)
            sheet.push_back(RandomSheetRow(random));
        LoadSheet(sheet);
        for (void (*compile)() : {RunPipeline, RunCheckedCompile}) {
            const auto gridBefore = GridRows();
            const int countBefore = ListingRowCount();
            const std::string error = ErrorOf(compile);
            EXPECT_EQ(LadderSheet, sheet);
            if (error.empty()) {
                ++listed;
                ASSERT_GE(ListingRowCount(), 2);
                EXPECT_EQ(StatementGrid().Cell(1, ListingRowCount() - 1), "END");
            } else {
                EXPECT_EQ(GridRows(), gridBefore);
                EXPECT_EQ(ListingRowCount(), countBefore);
            }
        }
    }
    // The seeded sheets give exactly this many listings (pipeline and checked compile
    // together); a change in what compiles shows here first.
    EXPECT_EQ(listed, 80);
}

}  // namespace
}  // namespace vornlet::testing
