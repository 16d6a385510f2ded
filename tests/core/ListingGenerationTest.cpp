// Listing generation from given intermediate code, and the passes on rung fragments.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"

namespace vornlet::testing {
namespace {

// Checks how intermediate code becomes the final listing, in the grid and as plain lines.
// BuildListing works from the global IntermediateCode and fills the grid that GridRows reads;
// ResolveMarkers takes a list of lines and returns the resolved ones. The fragment tests first
// build a sheet, let SegmentRungs fill RungRanges, and let TranslateRung append one rung after the
// other to IntermediateCode. They then compare resolving rung by rung with resolving everything at
// once.
struct ListingCase {
    const char* name;
    std::vector<std::string> code;
    std::vector<std::string> listing;
    std::string error = {};
    friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to the CompilerTest fixture; TestWithParam would bring in
// ::testing::Test a second time.
class BuildListingCase : public CompilerTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(BuildListingCase, GivesTheGridRows) {
    // A known listing is built first, so that a failing case can show that its rows are still
    // there afterwards.
    IntermediateCode = {"[ ]", "LD X9", "OUT Y9", "==="};
    BuildListing();
    const auto previous = GridRows();
    IntermediateCode = GetParam().code;
    // ErrorOf gives an empty text when nothing is thrown, so this one line covers both outcomes.
    EXPECT_EQ(ErrorOf(BuildListing), GetParam().error);
    // BuildListing reads the code and must leave it unchanged, also when it fails.
    EXPECT_EQ(IntermediateCode, GetParam().code);
    if (GetParam().error.empty()) {
        EXPECT_EQ(GridRows(), GetParam().listing);
        // The count is one more than the rows GridRows gives. The listing built first has LD, OUT
        // and END, hence the 4 expected after a failure.
        EXPECT_EQ(ListingRowCount(), static_cast<int>(GetParam().listing.size()) + 1);
        EXPECT_EQ(StatementGrid().RowCount(), ListingRowCount());
    } else {
        EXPECT_EQ(GridRows(), previous);
        EXPECT_EQ(ListingRowCount(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BuildListingCase,
    ::testing::Values(
        ListingCase{"OneRowRung",
                    {"[ ]", "LD X000", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | OUT | Y000", "2 | END"}},
        ListingCase{"TimerWithSetValue",
                    {"[ ]", "LD X001", "ANI X002", "OUT T000 K50", "==="},
                    {"0 | LD | X001", "1 | ANI | X002", "2 | OUT | T000 | K50", "3 | END"}},
        ListingCase{
            "TwoCoils",
            {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "OUT Y001",
             "===", "[ ]", "==="},
            {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | OUT | Y001", "5 | END"}},
        ListingCase{"OutputBranchWithItsOwnContact",
                    {"[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP", "LD X001",
                     "OUT Y001", "==="},
                    {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | AND | X001",
                     "5 | OUT | Y001", "6 | END"}},
        ListingCase{"OrAtTheLeftRail",
                    {"[ ]", "LD X000", "OR X001", "---", "+++", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | OR | X001", "2 | OUT | Y000", "3 | END"}},
        ListingCase{"SeriesPartThenParallelPart",
                    {"[ ]", "+++", "LD X000", "---", "LD X001", "OR X002", "ANB", "---", "+++",
                     "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | LD | X001", "2 | OR | X002", "3 | ANB", "4 | OUT | Y000",
                     "5 | END"}},
        ListingCase{"FirstContactBehindAWire",
                    {"[ ]", "AND X000", "OUT Y000", "==="},
                    {"0 | LD | X000", "1 | OUT | Y000", "2 | END"}},
        ListingCase{
            "EmptyRungBeforeTheNextRung",
            {"[ ]", "===", "[ ]", "+++", "LD X000", "---", "MPS", "OUT Y000", "===", "MPP",
             "OUT Y001", "==="},
            {"0 | LD | X000", "1 | MPS", "2 | OUT | Y000", "3 | MPP", "4 | OUT | Y001", "5 | END"}},
        ListingCase{"CompareForms",
                    {"[ ]", "AND<= D001 K7", "+++", "LD> D000 K5", "==="},
                    {"0 | LD<= | D001 | K7", "1 | AND> | D000 | K5", "2 | END"}},
        ListingCase{
            "EveryLoadAfterAMarker",
            {"[ ]",    "LD X0",    "MPS",     "LDI X1",   "MRD",     "LDP X2",   "MPP",
             "LDF X3", "+++",      "LD= A B", "+++",      "LD< A B", "+++",      "LD<> A B",
             "+++",    "LD>= A B", "+++",     "LD<= A B", "+++",     "LD> A B C"},
            {"0 | LD | X0", "1 | MPS", "2 | ANI | X1", "3 | MRD", "4 | ANDP | X2", "5 | MPP",
             "6 | ANDF | X3", "7 | AND= | A | B", "8 | AND< | A | B", "9 | AND<> | A | B",
             "10 | AND>= | A | B", "11 | AND<= | A | B", "12 | AND> | A | B", "13 | END"}},
        ListingCase{
            "EveryAndFormAtARungStart",
            {"[ ]", "ANI X1", "[ ]", "ANDP X2", "[ ]", "ANDF X3", "[ ]", "AND= A B", "[ ]",
             "AND<> A B", "[ ]", "AND>= A B", "[ ]", "AND< A B", "[ ]", "OUT Y0", "AND X4"},
            {"0 | LDI | X1", "1 | LDP | X2", "2 | LDF | X3", "3 | LD= | A | B", "4 | LD<> | A | B",
             "5 | LD>= | A | B", "6 | LD< | A | B", "7 | OUT | Y0", "8 | AND | X4", "9 | END"}},
        ListingCase{"StartSheet", {"[ ]", "==="}, {"0 | END"}},
        ListingCase{"NothingAtAll", {}, {"0 | END"}},
        ListingCase{"TrailingMarkerFailsWithTheLineCount",
                    {"[ ]", "LD X0", "OUT Y0", "===", "[ ]", "+++", "==="},
                    {},
                    "List index out of bounds (5)"}),
    [](const auto& info) { return info.param.name; });

// Translates the current sheet and returns the lines that each rung added, in rung order.
// IntermediateCode is left holding all of them, and the callers use it for the comparison.
std::vector<std::vector<std::string>> TranslateRungByRung() {
    // TranslateRung appends, so lines left from earlier code would end up in front of the first
    // rung.
    IntermediateCode.clear();
    SegmentRungs();
    std::vector<std::vector<std::string>> fragments;
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k) {
        // The size before the call marks where the lines of rung k begin; the end after the call
        // closes the fragment.
        const size_t start = IntermediateCode.size();
        TranslateRung(k);
        fragments.emplace_back(IntermediateCode.begin() + static_cast<long>(start),
                               IntermediateCode.end());
    }
    return fragments;
}

// Each rung's fragment of IntermediateCode resolved alone gives that rung's part of the whole
// listing, so that a caller can compile and check rung by rung.
TEST_F(CompilerTest, FragmentsResolveLikeTheWholeCode) {
    // Holds a branch with a second coil, an empty row, a parallel contact, a rung that begins with
    // a wire, and a branch that leads to no coil.
    BuildSheet({"X000 ~~ (Y000)", ".. .| (Y001)", "", "X001 X002 ~~ (Y002)", ".| X003|",
                "- X005 ~~ (Y004)", "X004 ~~ (Y003)", ".. .| -", "X006 ~~ (Y006)"});
    const auto fragments = TranslateRungByRung();
    // A range is the first and last row of a rung, so "3.4" covers rows 3 and 4, and the empty row
    // 2 is a rung of its own. If this differs, the comparisons below would mean little, so the
    // test stops.
    ASSERT_EQ(RungRanges, (std::vector<std::string>{"0.1", "2.2", "3.4", "5.5", "6.7", "8.8"}));
    std::vector<std::string> joined;
    for (size_t k = 0; k < fragments.size(); ++k) {
        // The flag says that more code follows and is false for the last fragment alone. The rung
        // of rows 6 and 7 is drawn like the one that fails as last rung in the next test; here
        // another rung follows it, so it resolves.
        const auto resolved = ResolveMarkers(fragments[k], k + 1 < fragments.size());
        joined.insert(joined.end(), resolved.begin(), resolved.end());
    }
    EXPECT_EQ(joined, ResolveMarkers(IntermediateCode));
    // Row 5 starts with a wire before X005, yet its contact must open the rung as a load, and
    // exactly once.
    EXPECT_EQ(std::count(joined.begin(), joined.end(), "LD X005"), 1);
}

TEST_F(CompilerTest, TrailingMarkerOfTheLastFragmentCountsTheLinesBefore) {
    BuildSheet({"X000 ~~ (Y000)", "X004 ~~ (Y003)", ".. .| -"});
    const auto fragments = TranslateRungByRung();
    ASSERT_EQ(fragments.size(), 2u);
    // A "===" takes no place in the numbering, so the first fragment counts one line less than its
    // size.
    const size_t before = fragments[0].size() - 1;  // without its "==="
    // The third argument shifts the reported index by the lines that came before. The fragment
    // alone then names the same position, 10, as resolving the whole code does below.
    EXPECT_EQ(ErrorOf([&] { ResolveMarkers(fragments[1], false, before); }),
              "List index out of bounds (10)");
    EXPECT_EQ(ErrorOf([] { ResolveMarkers(IntermediateCode); }), "List index out of bounds (10)");
}

}  // namespace
}  // namespace vornlet::testing
