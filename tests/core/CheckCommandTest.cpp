// vornletc check, run as the real program on real files: one verdict per rung.
#include <gtest/gtest.h>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::testing {
namespace {

// Runs the check command as a real process on a sheet written to a fresh folder, and compares its
// exit status and its output word for word. RunCheck puts the command word in front of the
// arguments and hands back status, standard output and standard error together. The cases pin
// three statuses: 0 when no rung is refused, 1 when one is, and 2 when the sheet cannot be read or
// no file is named.
VornletcRun RunCheck(const TempFolder& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "check");
    return RunVornletc(folder, std::move(args));
}

TEST(CheckCommandTest, TellsForEveryRungWhetherItWasKeptRewrittenOrRefused) {
    TempFolder folder;
    const std::vector<std::string> sheet = {
        "X000 ~~ (Y000)",       // kept
        "X001 X007 ~~ (Y001)",  // side by side: rewritten
        "X014| X010|",
        "X002 . ~~ (Y002)",  // a gap: refused
    };
    WriteBytes(folder / "prog.txt", LadderFileBytes(BuildRows(sheet)));
    const VornletcRun run = RunCheck(folder, {folder / "prog.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "lines 1-1 kept\n"
              "lines 2-4 refused: Rung at lines 2 to 4 cannot be written as a statement list: "
              "line 4 has a gap: the empty cell in column 2 opens the path to its output\n");
}

TEST(CheckCommandTest, AllRungsSoundExitsWithZero) {
    TempFolder folder;
    // The blank line is a rung of its own and comes out as kept.
    WriteBytes(folder / "rows",
               SheetText(BuildRows({"X000 ~~ (Y000)", "", "X001 X007 ~~ (Y001)", "X014| X010|"})));
    const VornletcRun run = RunCheck(folder, {"--rows", folder / "rows"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "lines 1-1 kept\nlines 2-2 kept\nlines 3-4 rewritten\n");
}

TEST(CheckCommandTest, AnEmptySheetIsRefusedAtLineOne) {
    TempFolder folder;
    WriteBytes(folder / "rows", "");
    const VornletcRun run = RunCheck(folder, {"--rows", folder / "rows"});
    EXPECT_EQ(run.status, 1);
    // With no line to point at, the range still reads 1-1.
    EXPECT_EQ(run.out,
              "lines 1-1 refused: Rung at lines 1 to 1 cannot be written as a statement list: "
              "the sheet has no lines\n");
}

TEST(CheckCommandTest, DamagedOrMissingFilesExitWithTwo) {
    TempFolder folder;
    WriteBytes(folder / "rows", SheetText({"x@0&0@0&0&0&0@0"}));
    const VornletcRun damaged = RunCheck(folder, {"--rows", folder / "rows"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(damaged.out, "");
    EXPECT_EQ(RunCheck(folder, {folder / "absent"}).status, 2);
    EXPECT_EQ(RunCheck(folder, {}).status, 2);
}

}  // namespace
}  // namespace vornlet::testing
