// Every error the system raises, with the problem it carries (text, place, failure) and the
// exit status the command line gives it: the statuses are a contract with users' scripts.
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "TempFolder.h"
#include "cli/ExitStatus.h"
#include "core/base/Errors.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/WorkBudget.h"
#include "core/device/DeviceComments.h"
#include "core/exchange/InstructionList.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"
#include "core/io/FileSystem.h"
#include "core/plc/PlcProgram.h"
#include "core/plc/Simulation.h"
#include "core/proof/Invariant.h"
#include "core/proof/ScanModel.h"

namespace vornlet {
namespace {

// One row of the table: a throwing function and all that must come out of it. The test body calls
// raise with its own folder, turns the caught exception into a Problem and compares text, place,
// failure and status with the remaining fields, so covering a further error takes a new row and no
// new test code.
struct ErrorCase {
    // Doubles as the suffix of the test's name, so it must be unique in the table and keep to
    // letters and digits. The body also compares it with "BadAlloc" to pick an expectation, so
    // that row cannot be renamed alone.
    const char* name;
    // Throws the error; given a folder to make files in. Where a real site raises it, the site.
    std::function<void(const TempFolder&)> raise;
    std::string text;  // "@" stands for the folder
    Place place;       // "@" in file stands for the folder
    Failure failure;
    // Follows from failure in the rows below: Refused gives 1, Undecided gives 3, and Damaged,
    // OutOfMemory and Usage give 2.
    int status;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
    // instead of the bytes of the struct.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

// Expands the folder mark, since the path is known only once the test runs: with the folder
// /tmp/a, "@/no/out" becomes "/tmp/a/no/out". Text without the mark comes back unchanged.
std::string InFolder(std::string text, const TempFolder& folder) {
    const std::string path = folder.path().string();
    // The search resumes behind the inserted path, not at its start. A path that itself holds an
    // "@" would otherwise be expanded again and again without end.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

// Shortens the table's rows. The arguments are the first and last line of the rung, then row and
// column, where -1 stands in rows that name no single cell.
Place RungPlace(int first, int last, int row, int col) {
    return Place::Rung(first, last, row, col);
}

// GoogleTest builds a new fixture for every row, so each raise gets a folder object of its own and
// files made for one row cannot affect the next.
class ExitStatusOfError : public ::testing::TestWithParam<ErrorCase> {
protected:
    TempFolder folder;
};

// Runs one row. An exception is required: when raise returns normally, FAIL ends the test before
// any comparison. The handler takes std::exception, so errors of the standard library go through
// the same checks as the system's own.
TEST_P(ExitStatusOfError, CarriesItsProblemAndGivesItsStatus) {
    const ErrorCase& c = GetParam();
    try {
        c.raise(folder);
        FAIL() << "nothing was thrown";
    } catch (const std::exception& e) {
        // The row is const, so the mark is expanded in a copy. Only the file part of a place can
        // hold it.
        Place place = c.place;
        place.file = InFolder(place.file, folder);
        const Problem problem = ProblemOf(e);
        EXPECT_EQ(problem.text, InFolder(c.text, folder));
        // what() and the problem's text must agree, except for std::bad_alloc: its what() is
        // worded by the standard library, while the problem says "Out of memory". The name is
        // wrapped in std::string so that characters are compared and not pointers.
        EXPECT_EQ(std::string(e.what()), c.name == std::string("BadAlloc")
                                             ? std::string(std::bad_alloc().what())
                                             : problem.text);
        EXPECT_EQ(problem.place, place);
        EXPECT_EQ(problem.failure, c.failure);
        EXPECT_EQ(static_cast<int>(cli::ExitStatusOf(e)), c.status);
        // The status is asked for twice, from the exception and from the problem made of it, so
        // the two overloads cannot drift apart.
        EXPECT_EQ(static_cast<int>(cli::ExitStatusOf(problem)), c.status);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ExitStatusOfError,
    ::testing::Values(
        ErrorCase{"ListIndex",
                  [](const TempFolder&) { throw ListIndexError(-1); },
                  "List index out of bounds (-1)",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{"Conversion",
                  [](const TempFolder&) { throw ConversionError("x"); },
                  "'x' is not a valid integer value",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{"StreamRead",
                  [](const TempFolder&) { throw StreamReadError(); },
                  "Stream read error",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{
            "Zlib", [](const TempFolder&) { throw ZlibError(); }, "error", {}, Failure::Damaged, 2},
        ErrorCase{"FileOpen",
                  [](const TempFolder& folder) { ReadWholeFile(folder.path().string(), 10); },
                  "Cannot open file @: Is a directory", Place::File("@"), Failure::Damaged, 2},
        ErrorCase{"FileCreate",
                  [](const TempFolder& folder) { ReplaceFileAtomically(folder / "no/out", "x"); },
                  "Cannot create file @/no/out: No such file or directory", Place::File("@/no/out"),
                  Failure::Damaged, 2},
        ErrorCase{"OutOfMemory",
                  [](const TempFolder&) { throw OutOfMemoryError(); },
                  "Out of memory",
                  {},
                  Failure::OutOfMemory,
                  2},
        ErrorCase{"BadAlloc",
                  [](const TempFolder&) { throw std::bad_alloc(); },
                  "Out of memory",
                  {},
                  Failure::OutOfMemory,
                  2},
        ErrorCase{"ForeignException",
                  [](const TempFolder&) { throw std::length_error("basic_string::_M_create"); },
                  "basic_string::_M_create",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{"PlainSystemError",
                  [](const TempFolder&) { throw VornletError("too large for a ladder file"); },
                  "too large for a ladder file",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{
            "RefusedRung",
            [](const TempFolder&) {
                // The last two arguments are 4, 2 while the expected place has row 2 and column 4:
                // this constructor takes the column before the row.
                throw RungError("Rung at lines 2 to 3 cannot be written", "a gap", 2, 3, 4, 2);
            },
            "Rung at lines 2 to 3 cannot be written", RungPlace(2, 3, 2, 4), Failure::Refused, 1},
        ErrorCase{"DamagedCell",
                  [](const TempFolder&) {
                      // Wrapping a RungError keeps its text and place but turns the failure from
                      // Refused into Damaged, and so the status from 1 into 2.
                      throw DamagedCellError(RungError("'x' is not a valid integer value",
                                                       "a cell cannot be read", 1, 1, -1, -1));
                  },
                  "'x' is not a valid integer value", RungPlace(1, 1, -1, -1), Failure::Damaged, 2},
        ErrorCase{"CompileOutOfMemory", [](const TempFolder&) { throw CompileMemoryError(); },
                  "Not enough memory to compile the sheet", RungPlace(0, 0, -1, -1),
                  Failure::OutOfMemory, 2},
        ErrorCase{"WorkBudget",
                  [](const TempFolder&) { throw WorkBudgetExceeded(); },
                  "The rung takes more work to translate than a rung is allowed",
                  {},
                  Failure::Refused,
                  1},
        ErrorCase{"ListingCannotRun",
                  [](const TempFolder&) {
                      // The first line is valid, so the error has to name the second one, counted
                      // from 1.
                      LoadProgram({"LD X000", "FROB Y000"});
                  },
                  "line 2: unknown instruction \"FROB\"", Place::Line(2), Failure::Refused, 1},
        ErrorCase{"InstructionList",
                  [](const TempFolder&) {
                      // The last argument is the scan time; 0 lies just below the smallest value
                      // accepted.
                      InstructionListText({"LD X000", "OUT Y000"}, "p", 0);
                  },
                  "the scan time must be at least 1 ms",
                  {},
                  Failure::Refused,
                  1},
        ErrorCase{"PlcopenExport",
                  [](const TempFolder&) {
                      throw PlcopenExportError("line 1, column 2: no form", Place::Cell(0, 1));
                  },
                  "line 1, column 2: no form", Place::Cell(0, 1), Failure::Refused, 1},
        ErrorCase{"PlcopenRead",
                  [](const TempFolder&) { ImportPlcopenProgram("<a/>"); },
                  "not a PLCopen project",
                  {},
                  Failure::Damaged,
                  2},
        ErrorCase{"PlcopenRefusal", [](const TempFolder&) { throw PlcopenRefusal(7, "a reason"); },
                  "localId 7: a reason", Place::Element(7), Failure::Refused, 1},
        ErrorCase{"Invariant", [](const TempFolder&) { proof::Invariant::Parse("Y000 &"); },
                  "column 7: the invariant ends where a device is expected", Place::TextColumn(7),
                  Failure::Usage, 2},
        ErrorCase{"ModelLimit",
                  [](const TempFolder&) { throw proof::ModelLimit("too many"); },
                  "too many",
                  {},
                  Failure::Undecided,
                  3},
        ErrorCase{"InputScript", [](const TempFolder&) { ParseInputScript("\nnonsense\n"); },
                  "line 2: a step is \"SCAN DEVICE VALUE\"", Place::Line(2), Failure::Damaged, 2},
        ErrorCase{"DeviceCommentsFile",
                  [](const TempFolder&) { throw DeviceCommentsError("p.devices", 4, "a reason"); },
                  "p.devices:4: a reason", Place::File("p.devices", 4), Failure::Damaged, 2},
        ErrorCase{"DeviceCommentEntry",
                  [](const TempFolder&) { throw DeviceCommentError("not a name"); },
                  "not a name",
                  {},
                  Failure::Usage,
                  2}),
    [](const auto& info) { return info.param.name; });

// No row of the table carries Unavailable, so a bare Problem is built here and only that overload
// is tested. It shares status 1 with the refusals.
TEST(ExitStatusOf, APortOrAPeerThatLetsTheWorkDownIsOne) {
    EXPECT_EQ(cli::ExitStatusOf(Problem{"cannot listen", {}, Failure::Unavailable}), 1);
}

}  // namespace
}  // namespace vornlet
