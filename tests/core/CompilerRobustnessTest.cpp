// Random sheets, damaged cells among them, through the whole compiler: every run either
// writes a listing or fails with one of the system's errors and leaves the grid as it was.
#include <gtest/gtest.h>

#include <random>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "compiler/ListingGeneration.h"
#include "compiler/RungSegmentation.h"
#include "compiler/RungTranslation.h"

namespace vornlet::testing {
namespace {

const std::vector<std::string> kCleanTokens = {
    ".",        ".",          ".",      "-",         "-",          "X001",
    "X002|",    ".|",         "-|",     "/X003",     "^X004|",     "INV",
    ">D000,K1", "<=D001,K2|", "(Y000)", "(T000,K5)", "[SET,Y001]", "{ADD,D000,D001,D002}"};
const std::vector<std::string> kDamagedTokens = {"4@0&0@@0", "x@0&0@0&0&0&0@0", "4@y&0@X5&0&0&0@0",
                                                 "8@3&0@Y2"};

std::string RandomRow(std::mt19937& random) {
    const auto pick = [&random](const std::vector<std::string>& tokens) {
        return tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(random)];
    };
    const int shape = std::uniform_int_distribution<int>(0, 11)(random);
    if (shape == 0)
        return "";
    if (shape <= 2)
        return BuildRow("X000 " + pick(kCleanTokens) + " ~~ (Y000)");
    std::string description;
    for (int c = 0; c < 12; ++c)
        description += (shape == 5 && c % 4 == 1 ? pick(kDamagedTokens) : pick(kCleanTokens)) + " ";
    std::string row = BuildRow(description);
    if (shape == 3)
        row = row.substr(0, row.size() / 2);
    if (shape == 4)
        row = "\"4@0&0@X006 &0&0&0@0\";" + row.substr(row.find(';') + 1);
    return row;
}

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
            sheet.push_back(RandomRow(random));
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
