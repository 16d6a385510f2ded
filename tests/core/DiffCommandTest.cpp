// vornletc diff, run as the real program on pairs of real ladder files with known changes.
#include <gtest/gtest.h>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "sheet/LadderFile.h"

namespace vornlet::testing {
namespace {

// Writes two versions of a sheet as ladder files, runs the diff command on them and compares its
// whole report and exit status. The table covers pairs that can both be translated; the separate
// test after it covers a refused rung, files that cannot be read, a missing argument and a file
// compared with itself. Outputs are compared by when they are on, not by how their rungs are
// drawn.
struct DiffCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int status;
    std::string out;
    friend void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }
};

class DiffCommandTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCommandTest, TellsEachOutputsChange) {
    TempFolder folder;
    WriteBytes(folder / "old.txt", LadderFileBytes(BuildRows(GetParam().before)));
    WriteBytes(folder / "new.txt", LadderFileBytes(BuildRows(GetParam().after)));
    const VornletcRun run = RunVornletc(folder, {"diff", folder / "old.txt", folder / "new.txt"});
    // A difference is a result and not an error, so standard error stays empty even where the
    // status is 1.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.status, GetParam().status);
}

// Status 1 means that an output was added, removed or given another condition; moved rungs and
// equivalent rewrites give 0. In BranchMoved the old rung is on for (X000 or X002) and X001, the
// new one for X000 and (X001 or X002). With X000=1, X002=1 and X001=0 the old gives off and the
// new on, which is the example the report prints.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DiffCommandTest,
    ::testing::Values(
        DiffCase{"ContactAdded",
                 {"X000 ~~ (Y000)", "X001 ~~ (Y003)"},
                 {"X000 ~~ (Y000)", "X001 /X004 ~~ (Y003)"},
                 1,
                 "Y000 unchanged\nY003 changed: now off when X001=1 X004=1, was on\n"},
        DiffCase{"BranchMoved",
                 {"X000 X001 ~~ (Y000)", "X002|"},
                 {"X000 X001 ~~ (Y000)", "| X002|"},
                 1,
                 "Y000 changed: now on when X000=1 X002=1 X001=0, was off\n"},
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
                 "Y000 unchanged\nY002 added: lines 3-3\nSET M001 removed: was lines 3-3\n"},
        DiffCase{"ConditionNowAlwaysOn",
                 {"X000 ~~ (Y000)"},
                 {"X000 ~~ (Y000)", "/X000|"},
                 1,
                 "Y000 changed: now on when X000=0, was off\n"}));

TEST(DiffCommandFilesTest, RefusedRungExitsWithOneAndUnreadableFilesWithTwo) {
    TempFolder folder;
    WriteBytes(folder / "good.txt", LadderFileBytes(BuildRows({"X000 ~~ (Y000)"})));
    WriteBytes(folder / "gap.txt", LadderFileBytes(BuildRows({"X000 . ~~ (Y000)"})));
    WriteBytes(folder / "damaged.txt", "\x05\x00\x00\x00xyz");
    const VornletcRun gap = RunVornletc(folder, {"diff", folder / "good.txt", folder / "gap.txt"});
    // A refused rung shares status 1 with a found difference. The empty output and the message
    // naming the file tell them apart.
    EXPECT_EQ(gap.status, 1);
    EXPECT_EQ(gap.out, "");
    EXPECT_EQ(gap.err, "vornletc: " + folder / "gap.txt" +
                           ": lines 1-1 refused: line 1 has a gap: the empty cell in column 2 "
                           "opens the path to its output\n");
    // The unreadable file stands second here and first in the next call, so both positions are
    // covered.
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "good.txt", folder / "damaged.txt"}).status, 2);
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "absent.txt", folder / "good.txt"}).status, 2);
    EXPECT_EQ(RunVornletc(folder, {"diff", folder / "good.txt"}).status, 2);
    const VornletcRun same =
        RunVornletc(folder, {"diff", folder / "good.txt", folder / "good.txt"});
    // Without a difference the outputs are still reported, and only the status becomes 0.
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "Y000 unchanged\n");
}

}  // namespace
}  // namespace vornlet::testing
