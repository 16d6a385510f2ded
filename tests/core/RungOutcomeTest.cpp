// Rungs that drive nothing, tall linked meshes and the refusal texts that must be true of the
// picture: one outcome per rung wherever it stands, and work bounded by the rung's size.
#include <gtest/gtest.h>

#include <cctype>
#include <new>
#include <tuple>

#include "CompilerTestSupport.h"
#include "ListingConducts.h"
#include "RungTruth.h"
#include "SheetBuilder.h"
#include "core/compiler/BranchAnalysis.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"
#include "core/compiler/WorkBudget.h"

namespace vornlet::testing {
namespace {

class RungOutcomeTest : public CompilerTest {};

// Lines of `columns` normally open contacts that each carry a link, the rest of the line
// wires, and a coil in the last column of the first line: every column of contacts is one
// parallel group feeding the next. Contact (r, c) is on the device device(r, c).
template <typename Device>
std::vector<std::string> LinkedMesh(int lines, int columns, Device device) {
    std::vector<std::string> rows;
    for (int r = 0; r < lines; ++r) {
        std::string row;
        for (int c = 0; c < 11; ++c)
            row += (c < columns ? device(r, c) + "|" : std::string(r == 0 ? "-" : ".")) + " ";
        rows.push_back(row + (r == 0 ? "(Y000)" : "."));
    }
    return rows;
}

std::string FewDevices(int r, int c) {
    return "X00" + std::to_string((r + 3 * c) % 7);
}

// Bit device number n of the 1536 that contacts can read: X000-X255, Y000-Y255, ... C255.
std::string BitDevice(int n) {
    const std::string digits = std::to_string(n % 256);
    return std::string(1, "XYMSTC"[n / 256 % 6]) + std::string(3 - digits.size(), '0') + digits;
}

// As many devices of their own as the controller has: they recur only after 1536 contacts.
std::string OwnDevice(int r, int c) {
    return BitDevice(r * 11 + c);
}

struct MeshCase {
    const char* name;
    int lines;
    int columns;
    friend void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }
};

class LinkedMeshTest : public RungOutcomeTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(LinkedMeshTest, CompilesToWhatTheMeshConducts) {
    BuildSheet(LinkedMesh(GetParam().lines, GetParam().columns, FewDevices));
    ExpectListingConducts(CompiledLines());
}

INSTANTIATE_TEST_SUITE_P(Meshes, LinkedMeshTest,
                         ::testing::Values(MeshCase{"HundredLinesElevenColumns", 100, 11},
                                           MeshCase{"HundredLinesFiveColumns", 100, 5},
                                           MeshCase{"ThirtyLinesElevenColumns", 30, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string SharedDevice(int r, int c) {
    return BitDevice((r * 11 + c) % 1000);
}

// The listing is exactly one parallel group per column, each joined to the ones before it,
// whether the contacts use every device the controller has or a thousand devices recur across
// the columns (whose decision diagrams grow with the power of the columns).
class TallMeshTest : public RungOutcomeTest,
                     public ::testing::WithParamInterface<std::string (*)(int, int)> {};

TEST_P(TallMeshTest, TwoThousandLinesListEachColumnAsOneParallelGroup) {
    const int lines = 2000;
    const auto device = GetParam();
    BuildSheet(LinkedMesh(lines, 11, device));
    std::vector<std::string> expected;
    for (int c = 0; c < 11; ++c) {
        expected.push_back("LD " + device(0, c));
        for (int r = 1; r < lines; ++r)
            expected.push_back("OR " + device(r, c));
        if (c > 0)
            expected.push_back("ANB");
    }
    expected.push_back("OUT Y000");
    EXPECT_EQ(CompiledLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Devices, TallMeshTest, ::testing::Values(OwnDevice, SharedDevice));

// The branch stages grow with the fourth power of a linked mesh's height; within the budget
// a compile grants they give up on it, and the check writes the rung.
TEST_F(RungOutcomeTest, BranchAnalysisOfATallMeshOutgrowsItsBudget) {
    BuildSheet(LinkedMesh(100, 11, FewDevices));
    SegmentRungs();
    WorkBudget budget = RungWorkBudget(100);
    IntermediateCode.clear();
    EXPECT_THROW(TranslateRung(0, &budget), WorkBudgetExceeded);
    const std::vector<RungReport> reports = CheckLadder();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, RungOutcome::Rewritten);
}

// Rungs of two and three lines on which the nested expansions walk a lower branch again and
// again: their listings repeat that branch, yet compute the rung, so they stay the listing.
struct RepeatedBranchCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> listing;
    friend void PrintTo(const RepeatedBranchCase& c, std::ostream* os) { *os << c.name; }
};

class RepeatedBranchTest : public RungOutcomeTest,
                           public ::testing::WithParamInterface<RepeatedBranchCase> {};

TEST_P(RepeatedBranchTest, KeepsThePipelinesListing) {
    BuildSheet(GetParam().rows);
    const std::vector<RungReport> reports = CheckLadder();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, RungOutcome::Kept);
    const std::vector<std::string> listing = CompiledLines();
    EXPECT_EQ(listing, GetParam().listing);
    ExpectListingConducts(listing);
}

INSTANTIATE_TEST_SUITE_P(
    Rungs, RepeatedBranchTest,
    ::testing::Values(
        RepeatedBranchCase{
            "NestedBranchesUnderACompare",
            {"X002 =D000,K10 - X016 ~~ (Y000)", "X007| /X001 <D000,K10| X016 /X010|",
             "X016| /X005|"},
            {"LD X002",       "OR X007",  "OR X016",  "AND= D000 K10", "LD X007",
             "OR X016",       "ANI X001", "LD X016",  "ANI X005",      "ORB",
             "AND< D000 K10", "ORB",      "AND X016", "LD X007",       "OR X016",
             "ANI X001",      "LD X016",  "ANI X005", "ORB",           "AND< D000 K10",
             "AND X016",      "ANI X010", "ORB",      "OUT Y000"}},
        RepeatedBranchCase{"ContactClosedAgainByEveryLinkRightOfIt",
                           {"/X017 ~~ (Y002)", "^X014| . . . . . -| . -| |"},
                           {"LDI X017", "ORP X014", "ORP X014", "ORP X014", "OUT Y002"}},
        RepeatedBranchCase{"TwoContactsClosedAgainByALinkRightOfThem",
                           {"Y010 >=D001,K15 ~~ (Y005)", "<=D000,K5 X010| . . . . . . . . -|"},
                           {"LD Y010", "AND>= D001 K15", "LD<= D000 K5", "AND X010", "ORB",
                            "LD<= D000 K5", "AND X010", "ORB", "OUT Y005"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RungOutcomeTest, BranchAnalysisOfADrawnRungStaysWithinItsBudget) {
    BuildSheet({"X000 X001 X003 ~~ (Y000)", "X002| . .|", "X004 X005 X006|"});
    SegmentRungs();
    WorkBudget budget(3 * 12);
    IntermediateCode.clear();
    EXPECT_NO_THROW(TranslateRung(0, &budget));
    EXPECT_EQ(CheckLadder()[0].outcome, RungOutcome::Kept);
}

// A rung is judged by its own picture: alone, after another rung, or below a blank line.
struct PlacedRung {
    const char* name;
    std::vector<std::string> rows;
    std::string reason;  // of the refusal, the rung's first line being line 1
    friend void PrintTo(const PlacedRung& c, std::ostream* os) { *os << c.name; }
};

enum class Place { Alone, AfterARung, BelowABlankLine };

class OneOutcomePerRungTest : public RungOutcomeTest,
                              public ::testing::WithParamInterface<std::tuple<PlacedRung, Place>> {
};

// The reason with every "line N" moved down by shift lines.
std::string ShiftLines(const std::string& reason, int shift) {
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = reason.find("line ", at)) != std::string::npos;) {
        const size_t number = hit + 5;
        size_t end = number;
        while (end < reason.size() && std::isdigit(static_cast<unsigned char>(reason[end])))
            ++end;
        out += reason.substr(at, number - at);
        out += end > number ? std::to_string(std::stoi(reason.substr(number, end - number)) + shift)
                            : "";
        at = end;
    }
    return out + reason.substr(at);
}

std::string PlacedRungName(const ::testing::TestParamInfo<std::tuple<PlacedRung, Place>>& info) {
    static const char* const kPlaces[] = {"Alone", "AfterARung", "BelowABlankLine"};
    return std::string(std::get<0>(info.param).name) +
           kPlaces[static_cast<int>(std::get<1>(info.param))];
}

TEST_P(OneOutcomePerRungTest, IsRefusedWithTheSameReason) {
    const auto& [rung, place] = GetParam();
    std::vector<std::string> sheet;
    if (place == Place::AfterARung)
        sheet.push_back("X100 ~~ (Y100)");
    if (place == Place::BelowABlankLine)
        sheet.push_back("");
    const int shift = static_cast<int>(sheet.size());
    sheet.insert(sheet.end(), rung.rows.begin(), rung.rows.end());
    BuildSheet(sheet);
    const std::vector<RungReport> reports = CheckLadder();
    const RungReport& report = reports.back();
    ASSERT_EQ(report.outcome, RungOutcome::Refused);
    EXPECT_EQ(report.error->Reason(), ShiftLines(rung.reason, shift));
    EXPECT_THROW(CompileListing(), RungError);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, OneOutcomePerRungTest,
    ::testing::Combine(
        ::testing::Values(
            PlacedRung{"ContactsWithoutOutput", {"X001 /X004 X002 ~~ -"}, "the rung has no output"},
            PlacedRung{"ElementReachingNoOutput",
                       {"X000 X001 X002 ~~ (Y000)", "X003 X004 .|"},
                       "the element in line 2, column 1 reaches no output"},
            PlacedRung{"GapBelowAnInvInParallel",
                       {"X000 X001 INV ~~ (Y000)", "X002 . -|"},
                       "the element in line 2, column 1 reaches no output"},
            PlacedRung{"GapOnTheLine",
                       {"X000 . X001 ~~ (Y000)"},
                       "line 1 has a gap: the empty cell in column 2 opens the path to its "
                       "output"}),
        ::testing::Values(Place::Alone, Place::AfterARung, Place::BelowABlankLine)),
    PlacedRungName);

// The refusal texts say what the picture shows.
struct TextCase {
    const char* name;
    std::vector<std::string> rows;
    std::string reason;
    int faultCol;
    int faultRow;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class TrueRefusalTextTest : public RungOutcomeTest,
                            public ::testing::WithParamInterface<TextCase> {};

TEST_P(TrueRefusalTextTest, NamesWhatThePictureShows) {
    BuildSheet(GetParam().rows);
    try {
        CompileListing();
        FAIL() << "compiled";
    } catch (const RungError& e) {
        EXPECT_EQ(e.Reason(), GetParam().reason);
        EXPECT_EQ(e.FaultCol(), GetParam().faultCol);
        EXPECT_EQ(e.FaultRow(), GetParam().faultRow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TrueRefusalTextTest,
    ::testing::Values(
        TextCase{"OutputFedFromInsideABranch",
                 {"X000 X001 ~~ (Y000)", "X002 X003|", "| ~~ (Y001)"},
                 "the output in line 3, column 12 is fed from inside a parallel branch, where "
                 "power can also reach it backwards through the rest of the branch",
                 11,
                 2},
        TextCase{"CoilBeforeTheLastColumn",
                 {"X000 - (Y000) ~~ (Y001)"},
                 "the output in line 1, column 3 stands before the end of its line and passes "
                 "no power to the cells right of it",
                 2,
                 0},
        TextCase{"FirstGapFromTheRail",
                 {"X000 . X001 . - ~~ (Y000)"},
                 "line 1 has a gap: the empty cell in column 2 opens the path to its output",
                 1,
                 0},
        TextCase{"LinkThatCrossesBranches",
                 {"- - - - - - - - - - - -", "A X B ~~ (Y000)", "| E F|", "C D|"},
                 "the link in line 3, column 3 crosses between branches (a bridge)",
                 2,
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RungOutcomeTest, TwoWiresSideBySideAreOneWire) {
    BuildSheet({"X000 - X001 ~~ (Y000)", ". -|"});
    EXPECT_EQ(CompiledLines(), (std::vector<std::string>{"LD X000", "AND X001", "OUT Y000"}));
}

TEST_F(RungOutcomeTest, AWireBesideAContactStillShortsIt) {
    BuildSheet({"X000 X001 ~~ (Y000)", "| -|"});
    try {
        CompileListing();
        FAIL() << "compiled";
    } catch (const RungError& e) {
        EXPECT_EQ(e.Reason(),
                  "a branch of only lines shorts the parallel contacts at line 1, column 2");
    }
}

TEST_F(RungOutcomeTest, AFailedAllocationEndsTheCompileWithTheSystemsError) {
    try {
        WithinMemory([]() -> int { throw std::bad_alloc(); });
        FAIL() << "no error";
    } catch (const VornletError& e) {
        EXPECT_STREQ(e.what(), "Not enough memory to compile the sheet");
    }
}

}  // namespace
}  // namespace vornlet::testing
