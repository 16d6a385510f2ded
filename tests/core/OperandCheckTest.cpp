// The compile's operand check: every operand a rung's cells name is checked against the
// device model, and MC zones against their MCRs, with the rung, the cell and the reason.
#include <gtest/gtest.h>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

struct RefusedSheet {
    const char* name;
    std::vector<std::string> rows;
    const char* message;
    int col;  // the fault cell in sheet coordinates from 0
    int row;
};

class OperandRefusal : public ::testing::TestWithParam<RefusedSheet> {};

TEST_P(OperandRefusal, NamesTheRungTheCellAndTheReason) {
    StartSheetModule();
    StartCompilerModule();
    BuildSheet(GetParam().rows);
    try {
        CompileLadder();
        // FAIL returns from the test body, so a sheet that compiles by mistake ends here and never
        // reaches the listing count below.
        FAIL() << "compiled";
    } catch (const RungError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
        EXPECT_EQ(e.FaultCol(), GetParam().col);
        EXPECT_EQ(e.FaultRow(), GetParam().row);
    }
    EXPECT_EQ(ListingRowCount(), 1) << "a refused compile writes no listing";
}

// Each output at fault stands in column 12, whatever the number of contacts before it, so its col
// is 11; a contact at fault is named by its own column, as X999 in column 2 gives col 1.
const RefusedSheet kRefusedSheets[] = {
    {"no_device",
     {"q12 ~~ (Y000)"},
     "Rung at lines 1 to 1: line 1, column 1: \"q12\" is not a device",
     0,
     0},
    {"out_of_range",
     {"X000 X999 ~~ (Y000)"},
     "Rung at lines 1 to 1: line 1, column 2: \"X999\" is out of range (000 to 255)",
     1,
     0},
    {"writing_an_input",
     {"X000 ~~ (X001)"},
     "Rung at lines 1 to 1: line 1, column 12: OUT cannot write X001 (an input)",
     11,
     0},
    {"timer_coil_without_set_value",
     {"X000 ~~ (T000)"},
     "Rung at lines 1 to 1: line 1, column 12: OUT T000 needs a set value (K or D)",
     11,
     0},
    {"writing_a_constant",
     {"X000 ~~ {MOV,D000,K5}"},
     "Rung at lines 1 to 1: line 1, column 12: MOV cannot write K5 (a constant)",
     11,
     0},
    {"compare_of_a_bit",
     {"=D000,X001 ~~ (Y000)"},
     "Rung at lines 1 to 1: line 1, column 1: a compare contact cannot read X001",
     0,
     0},
    {"mcr_without_mc",
     {"X000 ~~ (Y000)", "X001 ~~ [MCR,N0]"},
     "Rung at lines 2 to 2: line 2, column 12: MCR N0 closes no open MC",
     11,
     1},
    {"mc_left_open",
     {"X000 ~~ [MC,N1]", "X001 ~~ (Y000)"},
     "Rung at lines 1 to 1: line 1, column 12: MC N1 is not closed by an MCR",
     11,
     0},
    {"first_cell_of_a_two_line_rung",
     {"X000 ~~ (Y000)", "X1| . .. ."},
     "Rung at lines 1 to 2: line 2, column 1: \"X1\" is not a device (three digits follow "
     "the letter)",
     0,
     1},
};

// The name field becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Compile, OperandRefusal, ::testing::ValuesIn(kRefusedSheets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperandCheck, NestedZonesClosedInOrderCompile) {
    StartSheetModule();
    StartCompilerModule();
    BuildSheet({"X000 ~~ [MC,N0]", "X001 ~~ [MC,N1]", "X002 ~~ (T000,D005)", "X002 ~~ [MCR,N1]",
                "X003 ~~ [MCR,N0]"});
    CompileLadder();
    // Five rungs of one contact and one output make ten statements and END an eleventh; the count
    // is one higher, just as it is 1 above where nothing was written.
    EXPECT_EQ(ListingRowCount(), 12);
}

// The check goes on to a verdict for each rung: the first is reported as kept though the second is
// refused, and a single refusal already makes the exit status 1.
TEST(OperandCheck, VornletcCheckReportsTheSameRefusal) {
    TempFolder folder;
    WriteBytes(folder / "prog.txt",
               LadderFileBytes(BuildRows({"X000 ~~ (Y000)", "X001 ~~ {MOV,D000,K5}"})));
    const VornletcRun run = RunVornletc(folder, {"check", folder / "prog.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "lines 1-1 kept\n"
              "lines 2-2 refused: Rung at lines 2 to 2: line 2, column 12: MOV cannot write K5 "
              "(a constant)\n");
}

}  // namespace
}  // namespace vornlet::testing
