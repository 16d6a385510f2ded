// Each command of vornletc (and the controller vornlet-plc), run as the real program, for each
// class of failure it can meet: its exit status, its message on standard error, nothing on standard
// output and no file written. Scripts tell the classes apart by the status alone.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Drives one run of the command-line program: the test writes a fixed set of input files, expands
// "@" in args to the path of its own folder, runs the program there, and compares the exit status,
// standard error, standard output and the folder's entries with what the case expects. A case
// therefore names its inputs only as "@/good.rows" and the like, and the file names must match
// those written in the test body.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test folder
    int status;
    // The last line of standard error, without its line end; "@" stands for the folder. The
    // lines before it are those of a refused rung or the toolkit's notes of render.
    std::string lastLine;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in its
    // output; without it the struct would be shown as raw bytes.
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

// Replaces each "@" of the given text. With the folder /tmp/t, "vornletc: @/none: no such file"
// becomes "vornletc: /tmp/t/none: no such file". Text without "@" comes back unchanged.
std::string InFolder(std::string text, const TempFolder& folder) {
    const std::string path = folder.path().string();
    // The next search starts behind the path just inserted. If it started at the same place, a
    // folder path that itself contained "@" would be expanded again without end.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

// Drops one closing line end before it looks for the last remaining one, so "a\nb\n" gives "b" and
// not an empty string. Empty text gives an empty string.
std::string LastLine(const std::string& text) {
    const std::string body = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
    const size_t start = body.rfind('\n');
    return start == std::string::npos ? body : body.substr(start + 1);
}

class CommandStatusTest : public ::testing::TestWithParam<StatusCase> {
protected:
    // GoogleTest builds a new fixture object for each case, so each case gets its own folder
    // object.
    TempFolder folder;
};

// Every input file is written for every case, whichever of them the case uses. That keeps the
// cases plain table rows, and one that needs a new kind of input adds its file here.
TEST_P(CommandStatusTest, ExitsWithTheStatusOfItsFailureClass) {
    using testing::BuildRows;
    // The good and the refused sheet differ only in the link: "~~" carries the path on to the
    // output, while ".." leaves the cells from column 2 empty, which is the gap that kGap reports.
    WriteBytes(folder / "good.rows", SheetText(BuildRows({"X000 ~~ (Y000)"})));
    WriteBytes(folder / "refused.rows", SheetText(BuildRows({"X000 .. (Y000)"})));
    // The first field of the cell holds "x" where a number is expected, which is the text quoted
    // by the messages of the Damaged cases.
    WriteBytes(folder / "damaged.rows", "x@0&0@0&0&0&0@0\r\n");
    // The unknown word stands on the second line, so the expected message also proves that lines
    // are counted from 1.
    WriteBytes(folder / "bad.listing", "LD X000\nFROB Y000\nEND\n");
    WriteBytes(folder / "bad.script", "nonsense\n");
    // Well-formed XML without a PLCopen project in it, so the import fails on the content and not
    // on the XML syntax.
    WriteBytes(folder / "plain.xml", "<a/>");
    // Taken after the inputs are written and before the program runs, so the comparison at the end
    // shows only what the command itself added or removed.
    const auto before = folder.Entries();
    std::vector<std::string> args;
    // The expansion has to wait until here, because the table is shared by all cases and the
    // folder exists only once the fixture does.
    for (const std::string& arg : GetParam().args)
        args.push_back(InFolder(arg, folder));
    const VornletcRun run = RunVornletc(folder, args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_EQ(run.out, "");
    // The expected line is expanded as well, since the messages quote the path as it was given on
    // the command line.
    EXPECT_EQ(LastLine(run.err), InFolder(GetParam().lastLine, folder));
    // For the Unwritable cases this also shows that the absent directory "@/no" was not created
    // along the way.
    EXPECT_EQ(folder.Entries(), before);
}

// The last line that compile, send, export, simulate and verify share for refused.rows. Diff puts
// the file name and "refused" in front, so its case spells the text out.
const char* const kGap =
    "lines 1 to 1: line 1 has a gap: the empty cell in column 2 opens the path to its output";

// A program that was read but cannot be compiled or run gives 1; input that cannot be read or
// parsed, an output file that cannot be created and wrong usage give 2. That is why the listing
// with FROB expects 1 and the damaged script 2. Some messages start with "vornletc:" and others do
// not, so copy the exact text when adding a case. In VerifyInvariantDoesNotParse the invariant
// "Y000 &" has six characters, so column 7 is the place just behind its end. Names must be unique
// and made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandStatusTest,
    ::testing::Values(
        // A missing input, a damaged cell, wrong usage: 2.
        StatusCase{
            "CompileMissing", {"compile", "--rows", "@/none"}, 2, "vornletc: @/none: no such file"},
        StatusCase{"CompileDamaged",
                   {"compile", "--rows", "@/damaged.rows"},
                   2,
                   "'x' is not a valid integer value"},
        StatusCase{"CompileRefused", {"compile", "--rows", "@/refused.rows"}, 1, kGap},
        StatusCase{
            "CheckMissing", {"check", "--rows", "@/none"}, 2, "vornletc: @/none: no such file"},
        StatusCase{"CheckDamaged",
                   {"check", "--rows", "@/damaged.rows"},
                   2,
                   "vornletc: @/damaged.rows: 'x' is not a valid integer value"},
        StatusCase{
            "SendMissing", {"send", "--rows", "@/none"}, 2, "vornletc: @/none: no such file"},
        StatusCase{"SendDamaged",
                   {"send", "--rows", "@/damaged.rows"},
                   2,
                   "'x' is not a valid integer value"},
        StatusCase{"SendRefused", {"send", "--rows", "@/refused.rows"}, 1, kGap},
        StatusCase{"DiffMissing",
                   {"diff", "--rows", "@/good.rows", "@/none"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"DiffDamaged",
                   {"diff", "--rows", "@/good.rows", "@/damaged.rows"},
                   2,
                   "vornletc: @/damaged.rows: 'x' is not a valid integer value"},
        StatusCase{"DiffRefused",
                   {"diff", "--rows", "@/good.rows", "@/refused.rows"},
                   1,
                   "vornletc: @/refused.rows: lines 1-1 refused: line 1 has a gap: the empty "
                   "cell in column 2 opens the path to its output"},
        StatusCase{"DiffObservesNoDevice",
                   {"diff", "--rows", "@/good.rows", "@/good.rows", "--observe", "Q9"},
                   2,
                   "vornletc: --observe Q9: \"Q9\" is not a device"},
        StatusCase{"ExportMissing",
                   {"export", "--plcopen", "--rows", "@/none", "@/out.xml"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"ExportDamaged",
                   {"export", "--plcopen", "--rows", "@/damaged.rows", "@/out.xml"},
                   2,
                   "vornletc: @/damaged.rows: 'x' is not a valid integer value"},
        StatusCase{
            "ExportRefused", {"export", "--il", "--rows", "@/refused.rows", "@/out.il"}, 1, kGap},
        StatusCase{"ExportUnwritable",
                   {"export", "--il", "--rows", "@/good.rows", "@/no/out.il"},
                   2,
                   "vornletc: Cannot create file @/no/out.il: No such file or directory"},
        StatusCase{"ImportMissing",
                   {"import", "--plcopen", "@/none.xml", "@/out.txt"},
                   2,
                   "vornletc: @/none.xml: no such file"},
        StatusCase{"ImportNoProject",
                   {"import", "--plcopen", "@/plain.xml", "@/out.txt"},
                   2,
                   "vornletc: @/plain.xml: not a PLCopen project"},
        StatusCase{"RenderMissing",
                   {"render", "--rows", "@/none", "@/out.svg"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"RenderUnwritable",
                   {"render", "--rows", "@/good.rows", "@/no/out.svg"},
                   2,
                   "vornletc: Cannot create file @/no/out.svg: No such file or directory"},
        StatusCase{"SimulateMissing",
                   {"simulate", "--rows", "@/none"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"SimulateDamaged",
                   {"simulate", "--rows", "@/damaged.rows"},
                   2,
                   "'x' is not a valid integer value"},
        StatusCase{"SimulateRefused", {"simulate", "--rows", "@/refused.rows"}, 1, kGap},
        StatusCase{"SimulateMissingListing",
                   {"simulate", "--listing", "@/none"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"SimulateListingCannotRun",
                   {"simulate", "--listing", "@/bad.listing"},
                   1,
                   "line 2: unknown instruction \"FROB\""},
        StatusCase{"SimulateMissingScript",
                   {"simulate", "--rows", "@/good.rows", "--inputs", "@/none"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"SimulateDamagedScript",
                   {"simulate", "--rows", "@/good.rows", "--inputs", "@/bad.script"},
                   2,
                   "vornletc: @/bad.script: line 1: a step is \"SCAN DEVICE VALUE\""},
        StatusCase{"VerifyMissing",
                   {"verify", "--rows", "@/none", "--invariant", "Y000"},
                   2,
                   "vornletc: @/none: no such file"},
        StatusCase{"VerifyDamaged",
                   {"verify", "--rows", "@/damaged.rows", "--invariant", "Y000"},
                   2,
                   "'x' is not a valid integer value"},
        StatusCase{"VerifyRefused",
                   {"verify", "--rows", "@/refused.rows", "--invariant", "Y000"},
                   1,
                   kGap},
        StatusCase{"VerifyInvariantDoesNotParse",
                   {"verify", "--rows", "@/good.rows", "--invariant", "Y000 &"},
                   2,
                   "vornletc: invariant \"Y000 &\", column 7: the invariant ends where a device "
                   "is expected"},
        StatusCase{
            "DumpOfRowsIsNoLadderFile", {"dump", "@/good.rows"}, 2, "vornletc: @/good.rows: error"},
        StatusCase{"CompileWrongUsage",
                   {"compile", "--frob", "@/good.rows"},
                   2,
                   "vornletc: unknown option '--frob'; usage: vornletc compile [--rows] FILE"}),
    [](const auto& info) { return info.param.name; });

// A port on 127.0.0.1 held open, listening, for as long as the object lives.
class HeldPort {
public:
    // Leaves the port number zero, so the system picks a free port, and then asks which one it
    // was. A fixed number could collide with another program on the machine.
    HeldPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the room available and writes back the length used, so it must
        // be a variable holding the full size beforehand.
        socklen_t size = sizeof address;
        auto* any = reinterpret_cast<sockaddr*>(&address);
        // The calls run from left to right and stop at the first failure, so each one relies on
        // the success of those before it. Listening matters: on Linux a socket that is bound but
        // not listening can still share its address with another that sets SO_REUSEADDR.
        if (fd_ < 0 || ::bind(fd_, any, size) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, any, &size) != 0)
            throw std::runtime_error("cannot hold a port");
        // The port comes back in network byte order and is converted so that Text gives the number
        // to put on a command line.
        port_ = ntohs(address.sin_port);
    }
    ~HeldPort() { ::close(fd_); }
    // The object owns its descriptor; a copy would close the same one a second time.
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;
    std::string Text() const { return std::to_string(port_); }

private:
    int fd_;
    int port_ = 0;
};

// The controller's statuses: a port it cannot open is 1, with the reason (and which port).
TEST(ControllerStatusTest, APortThatIsTakenExitsWithOneAndTheReason) {
    TempFolder folder;
    // Lives until the end of the test, so the port stays taken during both runs.
    const HeldPort held;
    // The held port is given once as the main port and once as the Modbus port, with 0 for the
    // other, so that the held one is what collides.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--port", held.Text(), "--modbus-port", "0"},
         "vornlet-plc: The bound address is already in use\n"},
        {{"--port", "0", "--modbus-port", held.Text()},
         "vornlet-plc: Modbus TCP: The bound address is already in use\n"},
    };
    for (const auto& [args, err] : cases) {
        VornletcStart start;
        // Makes RunVornletc start the controller in place of vornletc.
        start.program = VORNLET_PLC_PATH;
        // A controller that opened its ports would run for ever.
        start.killAfterSeconds = 60;
        const VornletcRun run = RunVornletc(folder, args, start);
        EXPECT_EQ(run.status, 1) << err;
        EXPECT_EQ(run.out, "");
        // Compares the whole of standard error, so no further line may appear. The words "Modbus
        // TCP:" are what tells the second port from the first.
        EXPECT_EQ(run.err, err);
    }
}

}  // namespace
}  // namespace vornlet
