// vornletc diff, run as the real program on pairs of real ladder files with known changes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::testing {
namespace {

// Builds two ladder files from row sketches, runs vornletc diff on them and compares the output
// text, the error text and the exit status. An output that behaves differently is reported with a
// witness: the scan where the two programs part, the input changes leading there and the scan
// time. The last test closes the circle by feeding such a witness to vornletc simulate, where both
// programs must show the values that diff claimed. Every test writes into its own temporary
// folder, so none depends on another.
struct DiffCase {
    const char* name;
    // Rows in BuildRows notation: "/" marks a normally closed contact, "^" a rising edge, "~~" the
    // wire up to the output, and a closing "|" joins the row to the one above. So "X000 ~~ (Y000)"
    // with "/X000|" beneath is X000 or not X000, which is on whatever the input.
    std::vector<std::string> before;
    std::vector<std::string> after;
    // 0 when no output behaves differently, even if rungs moved or were rewritten; 1 when one
    // changed, came or went; 3 when the search ended without a decision.
    int status;
    // After a "changed" line come the inputs as scan, device and value. For the counter with K2
    // against K3, X001 goes on in scan 0, off in scan 1 and on in scan 2: that is the second
    // count, so the old program switches Y001 on there and the new one does not yet.
    std::string out;
    // Appended to the command line; empty for most pairs. "--observe" brings relays and registers
    // into the comparison: the same pair of sheets reports M001 as removed with it and does not
    // mention M001 without it. "--max-scans 1" turns the counter pair, which parts in scan 2, into
    // an undecided one.
    std::vector<std::string> options = {};
    friend void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }
};

class DiffCommandTest : public ::testing::TestWithParam<DiffCase> {};

// The error stream must stay empty for every pair, a changed or undecided one included: those
// results belong to the normal output and the exit status.
TEST_P(DiffCommandTest, TellsEachOutputsChange) {
    TempFolder folder;
    WriteBytes(folder / "old.txt", LadderFileBytes(BuildRows(GetParam().before)));
    WriteBytes(folder / "new.txt", LadderFileBytes(BuildRows(GetParam().after)));
    std::vector<std::string> args = {"diff", folder / "old.txt", folder / "new.txt"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const VornletcRun run = RunVornletc(folder, args);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.status, GetParam().status);
}

// Order within a scan decides several pairs. With SET and RST of Y000 both active, the later rung
// wins, so swapping them turns off into on. A relay read above the rung that writes it arrives one
// scan late, which parts the programs in scan 0. In BranchMoved, X002 first bridges X000 and then
// X001, so X001 and X002 without X000 give on before and off after.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DiffCommandTest,
    ::testing::Values(
        DiffCase{"ContactAdded",
                 {"X000 ~~ (Y000)", "X001 ~~ (Y003)"},
                 {"X000 ~~ (Y000)", "X001 /X004 ~~ (Y003)"},
                 1,
                 "Y000 unchanged\nY003 changed: after scan 0 now off, was on\n0 X001 1\n"
                 "0 X004 1\nscan-ms 100\n"},
        DiffCase{"BranchMoved",
                 {"X000 X001 ~~ (Y000)", "X002|"},
                 {"X000 X001 ~~ (Y000)", "| X002|"},
                 1,
                 "Y000 changed: after scan 0 now off, was on\n0 X001 1\n0 X002 1\nscan-ms 100\n"},
        DiffCase{"TwoRungsSwapped",
                 {"X000 ~~ (Y000)", "X001 ~~ (Y001)"},
                 {"X001 ~~ (Y001)", "X000 ~~ (Y000)"},
                 0,
                 "Y001 unchanged\nY000 moved: lines 2-2, was lines 1-1\n"},
        DiffCase{"EquivalentRewrite",
                 {"X000 X001 ~~ (Y000)", "/X002 ~~ (Y001)"},
                 {"X001 X000 ~~ (Y000)", "X000 X001|", "/X002 X003 ~~ (Y001)", "/X002 -|"},
                 0,
                 "Y000 unchanged\nY001 unchanged\n"},
        DiffCase{"OutputAddedAndRemoved",
                 {"X000 ~~ (Y000)", "", "X001 ~~ [SET,M001]"},
                 {"X000 ~~ (Y000)", "", "X002 ~~ (Y002)"},
                 1,
                 "Y000 unchanged\nY002 added: lines 3-3; after scan 0 now on, was off\n"
                 "0 X002 1\nscan-ms 100\n"},
        DiffCase{"ObservedDeviceRemoved",
                 {"X000 ~~ (Y000)", "", "X001 ~~ [SET,M001]"},
                 {"X000 ~~ (Y000)", "", "X002 ~~ (M002)"},
                 1,
                 "Y000 unchanged\nM002 added: lines 3-3; after scan 0 now on, was off\n0 X002 1\n"
                 "scan-ms 100\nM001 removed: was lines 3-3; after scan 0 now "
                 "off, was on\n0 X001 1\nscan-ms 100\n",
                 {"--observe", "M001", "--observe", "m002"}},
        DiffCase{"ObservedRegisterChanged",
                 {"X000 ~~ {MOV,K5,D000}", "X001 ~~ (Y000)"},
                 {"X000 ~~ {MOV,K6,D000}", "X001 ~~ (Y000)"},
                 1,
                 "D000 changed: after scan 0 now 6, was 5\n0 X000 1\nscan-ms 100\nY000 unchanged\n",
                 {"--observe", "D000"}},
        DiffCase{"ShiftedRegisterMoved",
                 {"X000 ~~ {SHL,D000,K1}", "X001 ~~ (Y000)"},
                 {"X001 ~~ (Y000)", "X000 ~~ {SHL,D000,K1}"},
                 0,
                 "Y000 unchanged\nD000 moved: lines 2-2, was lines 1-1\n",
                 {"--observe", "D000"}},
        DiffCase{"EdgeTakenOnceOrTwice",
                 {"^X003 ~~ (Y000)"},
                 {"X003 ^X003 ~~ (Y000)"},
                 0,
                 "Y000 unchanged\n"},
        DiffCase{"CompareImpliedByAnother",
                 {"^X000 ~~ {ADD,D000,K1,D000}", ">D000,K10 ~~ (Y000)"},
                 {"^X000 ~~ {ADD,D000,K1,D000}", ">D000,K5 >D000,K10 ~~ (Y000)"},
                 0,
                 "Y000 unchanged\n"},
        DiffCase{
            "InnerRelayRenamedAndSealedIn",
            {"X000 ~~ (M000)", "M000 ~~ (Y000)", "X001 /X002 ~~ (M005)", "M005|", "M005 ~~ (Y001)"},
            {"X000 ~~ (M100)", "M100 ~~ (Y000)", "X001 /X002 ~~ (M007)", "M007|", "M007 ~~ (Y001)"},
            0,
            "Y000 unchanged\nY001 unchanged\n"},
        DiffCase{"SetAndResetSwapped",
                 {"X000 ~~ [SET,Y000]", "X001 ~~ [RST,Y000]"},
                 {"X001 ~~ [RST,Y000]", "X000 ~~ [SET,Y000]"},
                 1,
                 "Y000 changed: after scan 0 now on, was off\n0 X000 1\n0 X001 1\nscan-ms 100\n"},
        DiffCase{"FeedbackOneScanLater",
                 {"X000 ~~ (M000)", "M000 ~~ (Y000)"},
                 {"M000 ~~ (Y000)", "X000 ~~ (M000)"},
                 1,
                 "Y000 changed: after scan 0 now off, was on\n0 X000 1\nscan-ms 100\n"},
        DiffCase{"SameTimerAndCounter",
                 {"X000 ~~ (T000,K10)", "T000 ~~ (Y000)", "^X001 ~~ (C000,K3)", "C000 ~~ (Y001)",
                  ">=T000,K3 ~~ (Y002)"},
                 {"X000 ~~ (T000,K10)", "T000 ~~ (Y000)", "^X001 ~~ (C000,K3)", "C000 ~~ (Y001)",
                  ">=T000,K3 ~~ (Y002)"},
                 0,
                 "Y000 unchanged\nY001 unchanged\nY002 unchanged\n"},
        DiffCase{"TimerValueOfAnotherCoil",
                 {"X000 ~~ (T000,K10)", ">=T000,K3 ~~ (Y000)"},
                 {"X001 ~~ (T000,K10)", ">=T000,K3 ~~ (Y000)"},
                 1,
                 "Y000 changed: after scan 0 now on, was off\n0 X001 1\nscan-ms 1000\n"},
        DiffCase{"CounterSetValueChanged",
                 {"X001 ~~ (C000,K2)", "C000 ~~ (Y001)"},
                 {"X001 ~~ (C000,K3)", "C000 ~~ (Y001)"},
                 1,
                 "Y001 changed: after scan 2 now off, was on\n0 X001 1\n1 X001 0\n2 X001 1\n"
                 "scan-ms 100\n"},
        DiffCase{"ConditionNowAlwaysOn",
                 {"X000 ~~ (Y000)"},
                 {"X000 ~~ (Y000)", "/X000|"},
                 1,
                 "Y000 changed: after scan 0 now on, was off\nscan-ms 100\n"},
        DiffCase{"TimerSetValueChanged",
                 {"X000 ~~ (T000,K10)", "T000 ~~ (Y000)"},
                 {"X000 ~~ (T000,K20)", "T000 ~~ (Y000)"},
                 1,
                 "Y000 changed: after scan 0 now off, was on\n0 X000 1\nscan-ms 1000\n"},
        DiffCase{"UndecidedWithinTheBudget",
                 {"X001 ~~ (C000,K2)", "C000 ~~ (Y001)"},
                 {"X001 ~~ (C000,K3)", "C000 ~~ (Y001)"},
                 3,
                 "Y001 unknown: no proof within 1 scans\n",
                 {"--max-scans", "1"}}));

TEST(DiffCommandFilesTest, RefusedRungExitsWithOneAndUnreadableFilesWithTwo) {
    TempFolder folder;
    WriteBytes(folder / "good.txt", LadderFileBytes(BuildRows({"X000 ~~ (Y000)"})));
    // The "." leaves column 2 empty, so the contact in column 1 has no path to the coil.
    WriteBytes(folder / "gap.txt", LadderFileBytes(BuildRows({"X000 . ~~ (Y000)"})));
    WriteBytes(folder / "damaged.txt", "\x05\x00\x00\x00xyz");
    // A rung that cannot be compared ends the run with 1 and no output, although the other file is
    // sound.
    const VornletcRun gap = RunVornletc(folder, {"diff", folder / "good.txt", folder / "gap.txt"});
    EXPECT_EQ(gap.status, 1);
    EXPECT_EQ(gap.out, "");
    // The division binds tighter than the plus signs, so the folder and file name are joined
    // before the message is put together.
    EXPECT_EQ(gap.err, "vornletc: " + folder / "gap.txt" +
                           ": lines 1-1 refused: line 1 has a gap: the empty cell in column 2 "
                           "opens the path to its output\n");
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "good.txt", folder / "damaged.txt"}).status, 2);
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "absent.txt", folder / "good.txt"}).status, 2);
    // One file name is too few; a wrong call shares status 2 with files that cannot be read.
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "good.txt"}).status, 2);
    const VornletcRun notADevice = RunVornletc(
        folder, {"diff", folder / "good.txt", folder / "good.txt", "--observe", "Q001"});
    EXPECT_EQ(notADevice.status, 2);
    EXPECT_EQ(notADevice.out, "");
    // K005 does parse, as the constant K5, and is turned away because a constant has no value to
    // watch; the message names it in its short form.
    const VornletcRun constant = RunVornletc(
        folder, {"diff", folder / "good.txt", folder / "good.txt", "--observe", "K005"});
    EXPECT_EQ(constant.status, 2);
    EXPECT_EQ(constant.err, "vornletc: K5 is no device a program can show\n");
    EXPECT_EQ(constant.out, "");
    const VornletcRun same =
        RunVornletc(folder, {"diff", folder / "good.txt", folder / "good.txt"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "Y000 unchanged\n");
}

TEST(DiffCommandFilesTest, SimulateShowsTheTwoPartAfterTheWitness) {
    TempFolder folder;
    // Feedback through M000 a scan later, and a timer that needs its set value reached.
    WriteBytes(
        folder / "old.txt",
        LadderFileBytes(BuildRows({"X000 ~~ (M000)", "M000 ~~ (T000,K5)", "T000 ~~ (Y000)"})));
    // The same three rungs in reverse order: Y000 reads T000 before the timer rung runs, and the
    // timer reads M000 before X000 sets it. Each link therefore arrives a scan later than in the
    // old file, where the signal passes through all three in one scan.
    WriteBytes(
        folder / "new.txt",
        LadderFileBytes(BuildRows({"T000 ~~ (Y000)", "M000 ~~ (T000,K5)", "X000 ~~ (M000)"})));
    const VornletcRun diff = RunVornletc(folder, {"diff", folder / "old.txt", folder / "new.txt"});
    // What follows cuts pieces out of the output, so a run without a reported change has to stop
    // here.
    ASSERT_EQ(diff.status, 1);
    const std::string head = "Y000 changed: after scan ";
    ASSERT_TRUE(diff.out.starts_with(head)) << diff.out;
    // std::stoi stops at the first character that is no digit, so the words behind the number do
    // no harm.
    const int scan = std::stoi(diff.out.substr(head.size()));
    // The input script lies between the end of the first line and "scan-ms ", and is already in
    // the form that simulate reads.
    const size_t script = diff.out.find('\n') + 1;
    const size_t ms = diff.out.find("scan-ms ");
    ASSERT_NE(ms, std::string::npos);
    WriteBytes(folder / "script", diff.out.substr(script, ms - script));
    // 8 is the length of "scan-ms ", so this takes the number up to the end of its line.
    const std::string scanMs = diff.out.substr(ms + 8, diff.out.find('\n', ms) - ms - 8);
    const auto y000After = [&](const std::string& file) {
        // Scans are counted from 0, so reaching scan n takes n + 1 of them: a parting in scan 0
        // needs one.
        const VornletcRun run =
            RunVornletc(folder, {"simulate", folder / file, "--scans", std::to_string(scan + 1),
                                 "--scan-ms", scanMs, "--inputs", folder / "script"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The last change of Y000 up to the parting scan.
        std::string value = "0";
        // The simulation prints changes, not states, so the last line for Y000 holds its final
        // value. If there is none, Y000 never left its starting 0.
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string device;
            std::string v;
            int at = 0;
            // Lines that do not read as number, device and value are passed over.
            if (words >> at >> device >> v && device == "Y000")
                value = v;
        }
        return value;
    };
    // The two values repeat the "was on" and "now off" of the report, each from a separate
    // simulation.
    EXPECT_EQ(y000After("old.txt"), "1");
    EXPECT_EQ(y000After("new.txt"), "0");
    EXPECT_NE(diff.out.find("now off, was on"), std::string::npos) << diff.out;
}

}  // namespace
}  // namespace vornlet::testing
