// vornletc compile, run as the real program on real files.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::testing {
namespace {

// Runs the compile command on files the tests write into a temporary folder, and holds its listing
// against the one the compiler, called inside the test process, puts into the grid. The arguments
// are taken by value, so the command name can be put in front without touching the caller's list.
VornletcRun RunCompile(const TempFolder& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "compile");
    return RunVornletc(folder, std::move(args));
}

// The grid rows as the command writes them: " | " between cells becomes a tab.
std::string GridAsTabs() {
    std::string text;
    // Each row is copied because the loop below edits it.
    for (std::string row : GridRows()) {
        // Searching from the start each time still ends, since the tab put in never forms a new "
        // | ". The row "0 | LD | X000" becomes "0\tLD\tX000".
        for (size_t at; (at = row.find(" | ")) != std::string::npos;)
            row.replace(at, 3, "\t");
        text += row + "\n";
    }
    return text;
}

class CompileCommandTest : public CompilerTest {
protected:
    TempFolder folder;
};

// Covers, in three groups of rows parted by blank ones, two outputs on one condition, a timer with
// a constant, an instruction with three operands, and parallel contacts that span one, two and
// three columns.
const std::vector<std::string> kSheet = {"X000 ~~ (Y000)",
                                         ".. .| (Y001)",
                                         "",
                                         "X001 X002 ~~ (T000,K50)",
                                         ".| X003|",
                                         "",
                                         "X004 X005 X006 ~~ {ADD,D000,D001,D002}",
                                         "X007 X008 -|",
                                         "X009|"};

// The expected text is not written out but made by compiling the same rows in this process, so the
// two must agree line for line.
TEST_F(CompileCommandTest, LadderFileGivesTheGridsListing) {
    WriteBytes(folder / "prog.txt", LadderFileBytes(BuildRows(kSheet)));
    const VornletcRun run = RunCompile(folder, {folder / "prog.txt"});
    BuildSheet(kSheet);
    CompileLadder();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GridAsTabs());
    // These fixed pieces guard against both sides being wrong in the same way, such as both being
    // empty. The first line is 10 characters long and the last 5, tabs and line end included.
    EXPECT_EQ(run.out.substr(0, 10), "0\tLD\tX000\n");
    EXPECT_NE(run.out.find("\tOUT\tT000\tK50\n"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 5), "\tEND\n");
}

// Uses the ladder file's output as the reference, which the test above ties to the grid, so the
// result may not depend on the input format.
TEST_F(CompileCommandTest, RowsFileGivesTheSameListing) {
    WriteBytes(folder / "prog.txt", LadderFileBytes(BuildRows(kSheet)));
    WriteBytes(folder / "rows", SheetText(BuildRows(kSheet)));
    const VornletcRun fromLadder = RunCompile(folder, {folder / "prog.txt"});
    const VornletcRun fromRows = RunCompile(folder, {"--rows", folder / "rows"});
    EXPECT_EQ(fromRows.status, 0);
    EXPECT_EQ(fromRows.out, fromLadder.out);
}

// The bytes go into the input file exactly as given, and plainRows decides whether the command
// gets "--rows" in front of its name.
struct FailureCase {
    const char* name;
    std::string bytes;
    bool plainRows;
    int status;
    // The whole of standard error, or, when it ends in "*", its beginning.
    std::string err;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class CompileCommandFailure : public CompileCommandTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CompileCommandFailure, WritesOnlyTheMessage) {
    const FailureCase& c = GetParam();
    WriteBytes(folder / "in", c.bytes);
    const VornletcRun run =
        RunCompile(folder, c.plainRows ? std::vector<std::string>{"--rows", folder / "in"}
                                       : std::vector<std::string>{folder / "in"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    // A closing "*" compares only what stands before it, so "vornletc: *" checks ten characters
    // and leaves the reason open. The test for empty must come first, as back() needs at least one
    // character.
    if (!c.err.empty() && c.err.back() == '*') {
        EXPECT_EQ(run.err.substr(0, c.err.size() - 1), c.err.substr(0, c.err.size() - 1));
        // With the reason left open, the count of line ends still demands a message of exactly one
        // line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    } else {
        EXPECT_EQ(run.err, c.err);
    }
}

// A refused rung is reported twice, first as the full sentence and then in the short form that
// starts with "lines". An empty file is a readable sheet without lines and so gives 1, not 2. The
// last case passes its length, 4 + 15 = 19 bytes, because a string made from the bare literal
// would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CompileCommandFailure,
    ::testing::Values(
        FailureCase{"RungWithoutALink",
                    LadderFileBytes(BuildRows({"", "X000 .. (Y000)", "X001 .. (Y001)"})), false, 1,
                    "Rung at lines 1 to 3 cannot be written as a statement list: line 2 has a "
                    "gap: the empty cell in column 2 opens the path to its output\nlines 1 to 3: "
                    "line 2 has a gap: the empty cell in column 2 opens the path to its output\n"},
        FailureCase{"DamagedKindField", SheetText({"x@0&0@0&0&0&0@0"}), true, 2,
                    "'x' is not a valid integer value\n"},
        FailureCase{"EmptyLadderFileIsAnEmptySheet", "", false, 1,
                    "Rung at lines 1 to 1 cannot be written as a statement list: the sheet has "
                    "no lines\nlines 1 to 1: the sheet has no lines\n"},
        FailureCase{"ShortFile", "ab", false, 2, "vornletc: *"},
        FailureCase{"NotAZlibStream", std::string("\x10\0\0\0garbage-garbage", 19), false, 2,
                    "vornletc: *"}),
    [](const auto& info) { return info.param.name; });

// One-line rungs of two statements each: with END, 2 * rungs + 1 statements.
std::vector<std::string> OneLineRungs(int rungs) {
    // The count constructor needs parentheses here: n equal strings, one per rung.
    return BuildRows(std::vector<std::string>(static_cast<size_t>(rungs), "X000 ~~ (Y000)"));
}

// The two sizes lie on either side of the limit of 65535: 32767 rungs need 2 * 32767 + 1 = 65535
// statements and just fit, while one more rung needs 65537.
TEST_F(CompileCommandTest, AListingLongerThanTheControllerHoldsIsRefusedAtItsRung) {
    WriteBytes(folder / "fits", SheetText(OneLineRungs(32767)));
    WriteBytes(folder / "long", SheetText(OneLineRungs(32768)));
    const VornletcRun fits = RunCompile(folder, {"--rows", folder / "fits"});
    EXPECT_EQ(fits.status, 0) << fits.err;
    // Statements are numbered from 0, so the last of 65535 is 65534. The line is ten characters
    // long with its tab and line end.
    EXPECT_EQ(fits.out.substr(fits.out.size() - 10), "65534\tEND\n");
    const VornletcRun compile = RunCompile(folder, {"--rows", folder / "long"});
    EXPECT_EQ(compile.status, 1);
    EXPECT_EQ(compile.out, "");
    EXPECT_EQ(compile.err,
              "Rung at lines 32768 to 32768 cannot be written as a statement list: the program "
              "needs 65537 statements; the controller holds 65535\n"
              "lines 32768 to 32768: the program needs 65537 statements; the controller holds "
              "65535\n");
    // Unlike compile, check goes on to report each rung and does so on standard output: the last
    // rung that fits is kept and only the one after it is refused.
    const VornletcRun check = RunVornletc(folder, {"check", "--rows", folder / "long"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("\nlines 32767-32767 kept\nlines 32768-32768 refused: Rung at lines "
                             "32768 to 32768 cannot be written as a statement list: the program "
                             "needs 65537 statements; the controller holds 65535\n"),
              std::string::npos)
        << check.out.substr(check.out.size() - 300);
    // Nothing is sent of a program the controller would refuse.
    const VornletcRun send =
        RunVornletc(folder, {"send", "--rows", folder / "long", "--port", "1"});
    // The same status and text as compile show that the refusal comes from the compiler; an
    // attempt to connect to port 1 would have left a different message.
    EXPECT_EQ(send.status, 1);
    EXPECT_EQ(send.err, compile.err);
}

TEST_F(CompileCommandTest, MissingFileAndWrongUsageExitWithTwo) {
    EXPECT_EQ(RunCompile(folder, {folder / "absent"}).status, 2);
    // No file at all, an option without its file, and one file too many are each an error of usage
    // and share the status of a missing file.
    EXPECT_EQ(RunCompile(folder, {}).status, 2);
    EXPECT_EQ(RunCompile(folder, {"--rows"}).status, 2);
    const VornletcRun twoFiles = RunCompile(folder, {"a", "b"});
    EXPECT_EQ(twoFiles.status, 2);
    EXPECT_EQ(twoFiles.out, "");
}

}  // namespace
}  // namespace vornlet::testing
