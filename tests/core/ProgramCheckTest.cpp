// The cross reference of a diagram and the program check's warnings read from it.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/CrossReference.h"
#include "core/compiler/ProgramCheck.h"

namespace vornlet::testing {
namespace {

// "X000 r1 l1 c0 LD" for each reference, so a failure shows the whole place.
std::vector<std::string> Places(const std::vector<DeviceReference>& references) {
    std::vector<std::string> places;
    for (const DeviceReference& r : references) {
        // Rungs and lines count from 1, columns from 0, so an output at the right end of a row is
        // c11.
        places.push_back("r" + std::to_string(r.rung) + " l" + std::to_string(r.line) + " c" +
                         std::to_string(r.column) + " " + r.mnemonic);
    }
    return places;
}

// Keeps the order of the list, so the tests that compare names check the sorting as well.
std::vector<std::string> Devices(const std::vector<DeviceUses>& uses) {
    std::vector<std::string> names;
    for (const DeviceUses& u : uses)
        names.push_back(OperandText(u.device));
    return names;
}

using CrossReferenceTest = CompilerTest;

TEST_F(CrossReferenceTest, ListsEachDeviceWithTheCellsThatReadAndWriteIt) {
    BuildSheet({
        "X000 /Y000 ~~ (Y000)",
        "Y000|",
        "X001 ~~ (T001,D005)",
        "T001 ~~ {MOV,K5,D005}",
        "=D005,K5 ~~ [SET,M010]",
        "M010 ~~ [RST,Y000]",
    });
    const std::vector<DeviceUses> uses = SheetCrossReference();
    // Devices come grouped by type, not in order of appearance: M010 stands before T001 although
    // the sheet uses it later. The fixed indices below depend on this order, so a mismatch has to
    // stop the test here.
    ASSERT_EQ(Devices(uses),
              (std::vector<std::string>{"X000", "X001", "Y000", "M010", "T001", "D005"}));
    const DeviceUses& y0 = uses[2];
    // A contact reads its device whether it is normally open or closed; OUT and RST both count as
    // writes.
    EXPECT_EQ(Places(y0.reads), (std::vector<std::string>{"r1 l1 c1 ANI", "r1 l2 c0 LD"}));
    EXPECT_EQ(Places(y0.writes), (std::vector<std::string>{"r1 l1 c11 OUT", "r5 l6 c11 RST"}));
    const DeviceUses& t1 = uses[4];
    EXPECT_EQ(Places(t1.reads), (std::vector<std::string>{"r3 l4 c0 LD"}));
    EXPECT_EQ(Places(t1.writes), (std::vector<std::string>{"r2 l3 c11 OUT"}));
    // D005: the timer's set value and the compare read it, MOV writes it.
    const DeviceUses& d5 = uses[5];
    // One cell can be a read and a write at once: the coil in rung 2 writes T001 and reads D005 as
    // its set value.
    EXPECT_EQ(Places(d5.reads), (std::vector<std::string>{"r2 l3 c11 OUT", "r4 l5 c0 LD="}));
    EXPECT_EQ(Places(d5.writes), (std::vector<std::string>{"r3 l4 c11 MOV"}));
    EXPECT_EQ(ReferencePlace(d5.writes[0]), "rung 3 line 4");
}

TEST_F(CrossReferenceTest, LeavesOutConstantsUnknownDevicesAndUnreadableCells) {
    const std::vector<std::string> rows =
        BuildRows({"X999 ~~ (Y000)", "garbage@ X001 ~~ {MOV,K7,D001}"});
    // Index ranges of rows counted from 0, one row per rung. The rows go straight to
    // CrossReference without being loaded as a sheet, and an unreadable cell does not hide the
    // rest of its row: X001 and D001 are still found.
    const std::vector<IndexRange> rungs = {{0, 0}, {1, 1}};
    EXPECT_EQ(Devices(CrossReference(rows, rungs)),
              (std::vector<std::string>{"X001", "Y000", "D001"}));
}

// The instruction names just M020, but its result also occupies the two relays after it. The
// constant K3 is no device and is left out.
TEST_F(CrossReferenceTest, CmpWritesItsThreeRelays) {
    BuildSheet({"X000 ~~ {CMP,D000,K3,M020}"});
    const std::vector<DeviceUses> uses = SheetCrossReference();
    EXPECT_EQ(Devices(uses), (std::vector<std::string>{"X000", "M020", "M021", "M022", "D000"}));
}

// The warnings, rungs and places run in parallel: entry i of each describes the same warning. A
// place is that of the write in the first rung listed.
struct CheckCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> warnings;  // the texts, in order
    std::vector<std::vector<int>> rungs;
    std::vector<std::pair<int, int>> places;  // line, column of each
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramCheckCase : public CompilerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProgramCheckCase, WarnsOfWhatItNames) {
    const CheckCase& c = GetParam();
    BuildSheet(c.sheet);
    // No declared inputs are passed here; the warnings about them have their own test below.
    const std::vector<ProgramWarning> warnings = CheckProgram(SheetCrossReference());
    std::vector<std::string> texts;
    std::vector<std::vector<int>> rungs;
    std::vector<std::pair<int, int>> places;
    for (const ProgramWarning& w : warnings) {
        texts.push_back(w.text);
        rungs.push_back(w.rungs);
        places.emplace_back(w.line, w.column);
    }
    EXPECT_EQ(texts, c.warnings);
    EXPECT_EQ(rungs, c.rungs);
    EXPECT_EQ(places, c.places);
}

// Cases that mark a boundary: two coils in one rung count as one write, and a relay read in its
// own rung counts as read. The compare =T000,K5 reads the timer's value, not its contact, so T000
// is still warned of. Y004 set in two rungs gives one warning for the missing RST and none for a
// double coil. The names become part of the test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramCheckCase,
    ::testing::Values(
        CheckCase{"Clean",
                  {"X000 /M000 ~~ (M000)", "M000 ~~ (Y000)", "Y000 ~~ (T000,K10)",
                   "T000 ~~ [SET,M001]", "M001 ~~ [RST,M001]"},
                  {},
                  {},
                  {}},
        CheckCase{"DoubleCoil",
                  {"X000 ~~ (Y001)", "X001 ~~ (Y001)", "Y001 ~~ (M000)", "M000 ~~ (Y001)"},
                  {"Warning: Y001 is written by OUT in more than one rung (rungs 1, 2 and 4)"},
                  {{1, 2, 4}},
                  {{1, 11}}},
        CheckCase{"TwoCoilsOfOneRungAreOneWrite",
                  {"X000 ~~ (Y001)", "X001| ~~ (Y001)", "Y001 /M000 ~~ (M000)"},
                  {},
                  {},
                  {}},
        CheckCase{"OutputAndRelayNeverRead",
                  {"X000 ~~ (Y002)", "X000 ~~ (M003)", "X000 ~~ [PLS,M004]", "M004 ~~ (Y003)",
                   "Y003 Y002 ~~ (S000)", "S000 ~~ (Y003)"},
                  {"Warning: Y003 is written by OUT in more than one rung (rungs 4 and 6)",
                   "Warning: M003 is written but never read (rung 2)"},
                  {{4, 6}, {2}},
                  {{4, 11}, {2, 11}}},
        CheckCase{"TimerAndCounterWhoseContactIsNeverRead",
                  {"X000 ~~ (T000,K10)", "X001 ~~ (C002,K5)", "=T000,K5 ~~ [RST,C002]",
                   "X002 ~~ (Y000)", "Y000 ~~ (M000)", "M000 ~~ (Y000)"},
                  {"Warning: Y000 is written by OUT in more than one rung (rungs 4 and 6)",
                   "Warning: T000 times but its contact is never read (rung 1)",
                   "Warning: C002 counts but its contact is never read (rung 2)"},
                  {{4, 6}, {1}, {2}},
                  {{4, 11}, {1, 11}, {2, 11}}},
        CheckCase{"SetWithoutReset",
                  {"X000 ~~ [SET,Y004]", "X001 ~~ [SET,Y004]", "Y004 ~~ [SET,M005]",
                   "M005 ~~ [RST,M005]"},
                  {"Warning: Y004 is SET but never RST (rungs 1 and 2)"},
                  {{1, 2}},
                  {{1, 11}}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(CrossReferenceTest, InputsDeclaredAndNeverReadAreWarnedOf) {
    BuildSheet({"X000 ~~ (Y000)", "Y000 ~~ (M000)", "M000 ~~ (Y000)"});
    // Given out of order on purpose of the check: the warnings come back sorted, X002 before X007,
    // and X000 drops out because rung 1 reads it. They precede the double coil of Y000, written in
    // rungs 1 and 3.
    const std::vector<Operand> declared = {
        {DeviceType::X, 7}, {DeviceType::X, 0}, {DeviceType::X, 2}};
    const std::vector<ProgramWarning> warnings = CheckProgram(SheetCrossReference(), declared);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].kind, WarningKind::InputNeverRead);
    EXPECT_EQ(warnings[0].text, "Warning: X002 is an input the program never reads");
    EXPECT_EQ(warnings[1].text, "Warning: X007 is an input the program never reads");
    EXPECT_EQ(warnings[2].kind, WarningKind::DoubleCoil);
}

// Only a count of one takes the singular, and zero has a wording of its own.
TEST(ProgramCheckSummaryTest, CountsTheWarnings) {
    EXPECT_EQ(ProgramCheckSummary(0), "Program check: no warnings");
    EXPECT_EQ(ProgramCheckSummary(1), "Program check: 1 warning");
    EXPECT_EQ(ProgramCheckSummary(4), "Program check: 4 warnings");
}

}  // namespace
}  // namespace vornlet::testing
