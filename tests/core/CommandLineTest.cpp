// The command lines of vornletc and vornlet-plc, run as the real programs: every command's
// help, its options in any place, wrong usage (exit 2, nothing read or written), and the
// limits that hold for every command: the sheet's line limit, the tallest PNG, standard
// output that nobody reads.
#include <gtest/gtest.h>

#include "SheetBuilder.h"
#include "SheetTestRows.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "ZlibStreams.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Runs both programs as separate processes and compares exit status, standard output, standard
// error and the folder's entries. SetUp writes one small program in both file forms, and Run picks
// the program by the first word and replaces "@" by the folder's path, so that tables can name
// files before a folder exists. One table of commands drives the checks shared by the commands, a
// second one holds single wrong values, and the tests after them cover option order, size limits
// and a closed pipe. Status 2 stands for wrong usage as well as for a failed read or write, so the
// tests tell these apart by the message.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(folder / "prog.txt", LadderFileBytes(testing::BuildRows({"X000 ~~ (Y000)"})));
        // Y000 comes on in the first scan, so that a simulation has something to say.
        WriteBytes(folder / "rows", SheetText(testing::BuildRows({"/X000 ~~ (Y000)"})));
    }

    // Args with "@" standing for the test folder.
    std::vector<std::string> InFolder(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (std::string arg : args) {
            // The search goes on behind the inserted path. Starting over from its beginning would
            // find an "@" in the folder's own name again and never end.
            for (size_t at = arg.find('@'); at != std::string::npos; at = arg.find('@', at)) {
                arg.replace(at, 1, folder.path().string());
                at += folder.path().string().size();
            }
            out.push_back(arg);
        }
        return out;
    }

    // The word "vornlet-plc" only selects the program and is cut off before the start; for
    // vornletc the command word stays in as its first argument. start is a copy, so the changes
    // made here do not reach the caller, but a killAfterSeconds that the caller set is replaced
    // for the controller.
    VornletcRun Run(const std::vector<std::string>& args, VornletcStart start = {}) const {
        if (!args.empty() && args[0] == "vornlet-plc") {
            start.program = VORNLET_PLC_PATH;
            // Wrong usage ends at once; a controller that took its line would run for ever.
            start.killAfterSeconds = 60;
            return RunVornletc(folder, InFolder({args.begin() + 1, args.end()}), start);
        }
        return RunVornletc(folder, InFolder(args), start);
    }

    TempFolder folder;
};

// What the shared checks need to know of one command. The interpreter tests have a struct of the
// same name in the same namespace; the unnamed namespaces keep the two types apart.
struct CommandCase {
    std::string command;                // "vornlet-plc" for the controller
    std::string usage;                  // the whole usage line
    std::vector<std::string> operands;  // that would do, "@" for the test folder
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.command;
}

// The order counts: TheTableHoldsEveryCommand compares these names with the lines of vornletc
// --help one by one, leaving out the controller. The operands only have to be right in number and
// form. "@/in.xml" is not written by SetUp, for instance, which does no harm because the tests
// using this table ask for help or end in wrong usage before a file is read. The --il and
// --plcopen flags stand among the operands because export and import demand a form.
const std::vector<CommandCase> kCommands = {
    {"dump", "usage: vornletc dump FILE", {"@/prog.txt"}},
    {"pack", "usage: vornletc pack ROWS_FILE OUT_FILE", {"@/rows", "@/out.txt"}},
    {"compile", "usage: vornletc compile [--rows] FILE", {"@/prog.txt"}},
    {"send", "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]", {"@/prog.txt"}},
    {"check", "usage: vornletc check [--rows] FILE", {"@/prog.txt"}},
    {"diff",
     "usage: vornletc diff [--rows] OLD NEW [--observe DEVICE ...]",
     {"@/prog.txt", "@/prog.txt"}},
    {"export",
     "usage: vornletc export --plcopen|--il [--rows] FILE OUT [--scan-ms MS]",
     {"--il", "@/prog.txt", "@/out.il"}},
    {"import",
     "usage: vornletc import --plcopen IN.xml OUT",
     {"--plcopen", "@/in.xml", "@/out.txt"}},
    {"render",
     "usage: vornletc render [--rows] FILE OUT.svg|OUT.png [--lines A-B]",
     {"@/prog.txt", "@/out.svg"}},
    {"simulate",
     "usage: vornletc simulate [--rows | --listing] FILE [--scans N] [--scan-ms MS] [--inputs "
     "SCRIPT]",
     {"@/prog.txt"}},
    {"verify",
     "usage: vornletc verify [--rows] FILE --invariant EXPR [--invariant EXPR ...]",
     {"@/prog.txt"}},
    {"vornlet-plc",
     "usage: vornlet-plc [--host HOST] [--port PORT] [--modbus-port PORT] "
     "[--scan-ms MS]",
     {}},
};

// Messages begin with the name of the program that writes them, so the controller needs its own
// prefix.
std::string Prefix(const CommandCase& c) {
    return c.command == "vornlet-plc" ? "vornlet-plc: " : "vornletc: ";
}

// Puts the command word first, where Run looks for it. The "@" signs are still in place
// afterwards; Run replaces them.
std::vector<std::string> Line(const CommandCase& c, const std::vector<std::string>& more) {
    std::vector<std::string> args = {c.command};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class EveryCommandTest : public CommandLineTest,
                         public ::testing::WithParamInterface<CommandCase> {};

// The help flag stands before otherwise complete operands, so help must win over doing the work.
// The first line alone is compared, since the text below it differs from command to command.
TEST_P(EveryCommandTest, HelpShowsTheUsageOnStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        std::vector<std::string> more = GetParam().operands;
        more.insert(more.begin(), help);
        const VornletcRun run = Run(Line(GetParam(), more));
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), GetParam().usage) << help;
        EXPECT_EQ(run.err, "") << help;
    }
}

// Puts the unknown option into each gap between the operands, before the first and behind the
// last. Export with its three operands runs four times, the controller with none runs once. The
// entries are compared at the end, so an output file created by one of these runs would show.
TEST_P(EveryCommandTest, AnUnknownOptionIsWrongUsageWherever) {
    const auto before = folder.Entries();
    std::vector<std::string> operands = GetParam().operands;
    for (size_t at = 0; at <= operands.size(); ++at) {
        std::vector<std::string> more = operands;
        // Iterator arithmetic takes a signed distance, hence the cast from size_t.
        more.insert(more.begin() + static_cast<long>(at), "--frob");
        const VornletcRun run = Run(Line(GetParam(), more));
        EXPECT_EQ(run.status, 2) << at;
        EXPECT_EQ(run.out, "") << at;
        EXPECT_EQ(run.err,
                  Prefix(GetParam()) + "unknown option '--frob'; " + GetParam().usage + "\n")
            << at;
    }
    // Alone it is no file name either.
    const VornletcRun alone = Run(Line(GetParam(), {"--frob"}));
    EXPECT_EQ(alone.status, 2);
    // Most commands also lack their operands here, yet the message names the option: an unknown
    // option is reported ahead of a wrong operand count.
    EXPECT_EQ(alone.err,
              Prefix(GetParam()) + "unknown option '--frob'; " + GetParam().usage + "\n");
    EXPECT_EQ(folder.Entries(), before);
}

// The surplus operand is not named in the message, unlike an unknown option. The controller takes
// no operands, so for it a single one is already too many.
TEST_P(EveryCommandTest, AnOperandTooManyIsWrongUsage) {
    const auto before = folder.Entries();
    std::vector<std::string> more = GetParam().operands;
    more.push_back("@/extra");
    const VornletcRun run = Run(Line(GetParam(), more));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Prefix(GetParam()) + GetParam().usage + "\n");
    EXPECT_EQ(folder.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so the hyphen has to go: "vornlet-plc" becomes "vornletplc".
                             std::string name = info.param.command;
                             std::erase(name, '-');
                             return name;
                         });

// The commands above are all there are: vornletc --help lists exactly these.
TEST_F(CommandLineTest, TheTableHoldsEveryCommand) {
    const VornletcRun run = Run({"--help"});
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> listed;
    size_t start = 0;
    while (start < run.out.size()) {
        const size_t end = run.out.find('\n', start);
        const std::string line = run.out.substr(start, end - start);
        // A command's line is known by two blanks and a lower-case letter. If the line is just two
        // blanks, line[2] is the terminating null, which std::string allows to be read and which
        // fails the test for a letter. For a line starting "  dump FILE" the next blank is at 6,
        // so 6 - 2 = 4 characters give "dump".
        if (line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z')
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        start = end + 1;
    }
    std::vector<std::string> expected;
    for (const CommandCase& c : kCommands) {
        if (c.command != "vornlet-plc")
            expected.push_back(c.command);
    }
    // Compares order as well as content, so a command added to the program fails here until the
    // table has it in the same place.
    EXPECT_EQ(listed, expected);
}

// One wrong command line with its exact message. err is compared as it stands, without replacing
// "@", so a message that names a path would not fit in here.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // "@" for the test folder
    std::string err;                // the whole of standard error
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongValueTest : public CommandLineTest, public ::testing::WithParamInterface<UsageCase> {};

// Wrong usage must be found before a file is touched: the output file some cases name must not
// appear in the folder.
TEST_P(WrongValueTest, ExitsTwoBeforeReadingOrWriting) {
    const auto before = folder.Entries();
    const VornletcRun run = Run(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
    EXPECT_EQ(folder.Entries(), before);
}

// These repeat the usage lines of kCommands, so a changed usage line has to be changed in both
// places.
const std::string kSendUsage = "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]";
const std::string kSimulateUsage =
    "usage: vornletc simulate [--rows | --listing] FILE [--scans N] [--scan-ms MS] [--inputs "
    "SCRIPT]";
const std::string kRenderUsage =
    "usage: vornletc render [--rows] FILE OUT.svg|OUT.png [--lines A-B]";
const std::string kPlcUsage =
    "usage: vornlet-plc [--host HOST] [--port PORT] [--modbus-port PORT] [--scan-ms MS]";

// The numbers sit just outside their ranges: 65536 is one above the largest port, 2147483648 one
// above the largest 32-bit int, and 0 one below the shortest scan time. For --lines the upper
// bound is 1000001, the 1000000 lines a sheet may have and its END line. A bad value is answered
// with the value, the option and what is allowed, but a missing value, a surplus operand or a
// wrong choice of forms with the usage line alone. The port of send may be a service name, while
// the controller's ports must be numbers, hence the two wordings.
INSTANTIATE_TEST_SUITE_P(
    Values, WrongValueTest,
    ::testing::Values(
        UsageCase{"SendPortNoNumber",
                  {"send", "@/prog.txt", "--port", "abc"},
                  "vornletc: bad value 'abc' for --port: Not a port number or service name; " +
                      kSendUsage + "\n"},
        UsageCase{"SendPortTooLarge",
                  {"send", "--port=65536", "@/prog.txt"},
                  "vornletc: bad value '65536' for --port: Not a port number or service name; " +
                      kSendUsage + "\n"},
        UsageCase{"SendHostWithBlank",
                  {"send", "@/prog.txt", "--host", "a b"},
                  "vornletc: bad value 'a b' for --host: Not a host name or address; " +
                      kSendUsage + "\n"},
        UsageCase{"SimulateScansNoNumber",
                  {"simulate", "@/prog.txt", "--scans", "abc"},
                  "vornletc: bad value 'abc' for --scans: not a whole number from 0 to "
                  "2147483647; " +
                      kSimulateUsage + "\n"},
        UsageCase{"SimulateScansBeyondInt",
                  {"simulate", "@/prog.txt", "--scans", "2147483648"},
                  "vornletc: bad value '2147483648' for --scans: not a whole number from 0 to "
                  "2147483647; " +
                      kSimulateUsage + "\n"},
        UsageCase{"SimulateScanMsZero",
                  {"simulate", "--scan-ms", "0", "@/prog.txt"},
                  "vornletc: bad value '0' for --scan-ms: not a whole number from 1 to "
                  "2147483647; " +
                      kSimulateUsage + "\n"},
        UsageCase{"SimulateRowsAndListing",
                  {"simulate", "@/prog.txt", "--listing", "--rows"},
                  "vornletc: " + kSimulateUsage + "\n"},
        UsageCase{"SimulateScansWithoutValue",
                  {"simulate", "@/prog.txt", "--scans"},
                  "vornletc: " + kSimulateUsage + "\n"},
        UsageCase{"RenderLinesBackwards",
                  {"render", "@/prog.txt", "@/out.png", "--lines", "3-2"},
                  "vornletc: bad value '3-2' for --lines: not A-B with 1 <= A <= B <= "
                  "1000001; " +
                      kRenderUsage + "\n"},
        UsageCase{"RenderOtherFormat",
                  {"render", "@/prog.txt", "@/out.gif"},
                  "vornletc: " + kRenderUsage + "\n"},
        UsageCase{"FlagWithValue",
                  {"compile", "--rows=yes", "@/rows"},
                  "vornletc: --rows takes no value; usage: vornletc compile [--rows] FILE\n"},
        UsageCase{
            "ExportBothForms",
            {"export", "--il", "--plcopen", "@/prog.txt", "@/out"},
            "vornletc: usage: vornletc export --plcopen|--il [--rows] FILE OUT [--scan-ms MS]\n"},
        UsageCase{"ImportWithoutForm",
                  {"import", "@/in.xml", "@/out.txt"},
                  "vornletc: usage: vornletc import --plcopen IN.xml OUT\n"},
        UsageCase{"PlcPortNoNumber",
                  {"vornlet-plc", "--port", "abc"},
                  "vornlet-plc: bad value 'abc' for --port: not a whole number from 0 to 65535; " +
                      kPlcUsage + "\n"},
        UsageCase{"PlcModbusPortTooLarge",
                  {"vornlet-plc", "--modbus-port", "65536"},
                  "vornlet-plc: bad value '65536' for --modbus-port: not a whole number from 0 "
                  "to 65535; " +
                      kPlcUsage + "\n"},
        UsageCase{"PlcScanMsZero",
                  {"vornlet-plc", "--scan-ms=0"},
                  "vornlet-plc: bad value '0' for --scan-ms: not a whole number from 1 to "
                  "2147483647; " +
                      kPlcUsage + "\n"},
        UsageCase{"PlcTestLimitZero",
                  {"vornlet-plc", "--modbus-idle-ms", "0"},
                  "vornlet-plc: bad value '0' for --modbus-idle-ms: not a whole number from 1 to "
                  "2147483647; " +
                      kPlcUsage + "\n"},
        UsageCase{"PlcExtraArgument",
                  {"vornlet-plc", "--port", "0", "--modbus-port", "0", "extra"},
                  "vornlet-plc: " + kPlcUsage + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits that tests shorten are taken, but --help does not offer them.
TEST_F(CommandLineTest, ControllerHelpLeavesOutTheTestLimits) {
    const VornletcRun run = Run({"vornlet-plc", "--help"});
    EXPECT_EQ(run.status, 0);
    // Shows that the help text has arrived; on empty output the searches below would pass without
    // proving a thing.
    EXPECT_NE(run.out.find("--scan-ms MS"), std::string::npos) << run.out;
    for (const char* hidden :
         {"--modbus-idle-ms", "--program-stall-ms", "--program-deadline-ms", "--statistics-ms"})
        EXPECT_EQ(run.out.find(hidden), std::string::npos) << hidden;
}

// The same flag goes in the same places for every command: before, between or after the
// operands, and "--name=value" is "--name value".
TEST_F(CommandLineTest, OptionsStandAnywhere) {
    // Each inner group holds spellings of one command line, and the first of the group is the
    // measure for the others. A new group must succeed and print something.
    const std::vector<std::vector<std::vector<std::string>>> sameLines = {
        {{"compile", "--rows", "@/rows"}, {"compile", "@/rows", "--rows"}},
        {{"check", "--rows", "@/rows"}, {"check", "@/rows", "--rows"}},
        {{"diff", "--rows", "@/rows", "@/rows"}, {"diff", "@/rows", "--rows", "@/rows"}},
        {{"simulate", "--rows", "@/rows", "--scans", "3"},
         {"simulate", "--scans=3", "@/rows", "--rows"}},
    };
    for (const auto& lines : sameLines) {
        const VornletcRun first = Run(lines[0]);
        EXPECT_EQ(first.status, 0) << lines[0][0] << ": " << first.err;
        // Two runs that are both silent would compare equal, so the first one has to say
        // something.
        EXPECT_NE(first.out, "") << lines[0][0];
        for (size_t k = 1; k < lines.size(); ++k) {
            const VornletcRun other = Run(lines[k]);
            EXPECT_EQ(other.status, first.status) << lines[k][0];
            EXPECT_EQ(other.out, first.out) << lines[k][0];
            EXPECT_EQ(other.err, first.err) << lines[k][0];
        }
    }
    // Export writes to a file, so its two spellings use different output names and the files are
    // compared byte by byte.
    EXPECT_EQ(Run({"export", "@/rows", "@/a.il", "--il", "--rows"}).status, 0);
    EXPECT_EQ(Run({"export", "--il", "--rows", "@/rows", "@/b.il"}).status, 0);
    EXPECT_EQ(ReadBytes(folder / "a.il"), ReadBytes(folder / "b.il"));
}

TEST_F(CommandLineTest, TwoDashesEndTheOptions) {
    // Behind "--" the word is an operand. The status would be 2 either way; that the message
    // speaks of a missing file and not of an unknown option is what shows it.
    const VornletcRun run = Run({"dump", "--", "--frob"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vornletc: --frob: no such file\n");
}

// The text is reserved up front: a million lines of three bytes are 3,000,000 bytes, which would
// otherwise be moved several times while growing.
std::string Repeated(const std::string& line, size_t count) {
    std::string text;
    text.reserve(line.size() * count);
    for (size_t k = 0; k < count; ++k)
        text += line;
    return text;
}

// Every command that reads a sheet refuses one beyond the limit as opening does, dump too.
TEST_F(CommandLineTest, TheLineLimitHoldsForEveryCommand) {
    // Exactly the limit must still pass, and one line more must fail. The line "a" is no real row,
    // but dump writes the text back unchanged.
    const std::string atLimit = Repeated("a\r\n", MaxSheetLines);
    WriteBytes(folder / "limit.txt", LadderBytes(atLimit));
    const VornletcRun dump = Run({"dump", "@/limit.txt"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    // EXPECT_EQ would print both texts on a mismatch, some three million bytes each.
    EXPECT_TRUE(dump.out == atLimit);
    WriteBytes(folder / "over.txt", LadderBytes(atLimit + "a\r\n"));
    WriteBytes(folder / "over.rows", atLimit + "a\r\n");
    const std::string refusal = "Cannot open file @/over.txt: more than 1000000 lines";
    // One command line and its message for each way of reading a sheet. The path stands twice
    // where the command puts the file name in front of the reader's own message; pack passes that
    // message on as it is. In diff the first file is good, so the refusal comes from the second.
    // send gives the refusal and no connection error, so the file is read before the network
    // matters.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{"dump", "@/over.txt"}, "@/over.txt: " + refusal},
        {{"compile", "@/over.txt"}, "@/over.txt: " + refusal},
        {{"check", "@/over.txt"}, "@/over.txt: " + refusal},
        {{"diff", "@/prog.txt", "@/over.txt"}, "@/over.txt: " + refusal},
        {{"send", "@/over.txt", "--port", "1"}, "@/over.txt: " + refusal},
        {{"export", "--il", "@/over.txt", "@/out.il"}, "@/over.txt: " + refusal},
        {{"render", "@/over.txt", "@/out.svg"}, "@/over.txt: " + refusal},
        {{"simulate", "@/over.txt"}, "@/over.txt: " + refusal},
        {{"compile", "--rows", "@/over.rows"},
         "@/over.rows: Cannot open file @/over.rows: more than 1000000 lines"},
        {{"pack", "@/over.rows", "@/out.txt"},
         "Cannot open file @/over.rows: more than 1000000 lines"},
    };
    // Taken after the large files are written, so that they do not count as new. What must not
    // appear are the outputs of export, render and pack.
    const auto before = folder.Entries();
    for (const auto& [args, message] : lines) {
        const VornletcRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
        // InFolder takes a list, so the one message goes in as a list and comes out as element 0,
        // with both of its "@" signs replaced.
        EXPECT_EQ(run.err, InFolder({"vornletc: " + message + "\n"})[0]) << args[0];
    }
    EXPECT_EQ(folder.Entries(), before);
}

// A PNG's width and height, from its header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
    // Reads four bytes, highest first, as PNG stores its numbers: 0, 0, 2, 196 give 2 * 256 + 196
    // = 708. The cast keeps bytes above 127 from turning negative, and at() throws if the file is
    // too short.
    const auto word = [&png](size_t at) {
        uint32_t value = 0;
        for (size_t k = 0; k < 4; ++k)
            value = value << 8 | static_cast<unsigned char>(png.at(at + k));
        return value;
    };
    // Byte 0 of a PNG is not a letter, so the name starts at byte 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The 8 bytes of the signature, the 4 of the chunk's length and the 4 of its type come before
    // the width at 16; the height follows at 20.
    return {word(16), word(20)};
}

// 24,390 lines of 41 pixels are the most that fit in the 1,000,000 pixels readers take; with
// its END line this sheet is one line more.
TEST_F(CommandLineTest, RenderRefusesAPngTallerThanReadersTake) {
    WriteBytes(folder / "tall.txt",
               LadderFileBytes(std::vector<std::string>(24390, EmptyRowText())));
    const auto before = folder.Entries();
    const VornletcRun run = Run({"render", "@/tall.txt", "@/tall.png"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // 24390 * 41 = 999990 pixels still fit, and the END line adds 41 to make 1000031.
    EXPECT_EQ(run.err, InFolder({"vornletc: @/tall.png: too tall for a PNG: 24391 lines are "
                                 "1000031 pixels, more than 1000000 (24390 lines); draw a part "
                                 "with --lines A-B, or write an SVG\n"})[0]);
    EXPECT_EQ(folder.Entries(), before);

    const VornletcRun part = Run({"render", "@/tall.txt", "@/part.png", "--lines", "24381-24391"});
    ASSERT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(PngSize(ReadBytes(folder / "part.png")), std::make_pair(708u, 11u * 41u));
}

// Below pixel 999,999 six significant digits no longer hold a pixel: every number is exact.
TEST_F(CommandLineTest, SvgCoordinatesStayExactOnATallSheet) {
    std::vector<std::string> rows(30000, EmptyRowText());
    rows[24999] = testing::BuildRow("X000 ~~ (Y000)");
    WriteBytes(folder / "tall.txt", LadderFileBytes(rows));
    const VornletcRun run = Run({"render", "@/tall.txt", "@/tall.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadBytes(folder / "tall.svg");
    // A stream's default precision would write 1230041 as 1.23004e+06, so an exponent is the mark
    // of a lost pixel.
    EXPECT_EQ(svg.find("e+"), std::string::npos);
    // 30000 rows and the END line are 30001 lines, and 30001 * 41 = 1230041.
    EXPECT_NE(svg.find("height=\"1230041\" viewBox=\"0 0 708 1230041\""), std::string::npos);
    // The operand above the contact of line 25,000, the wire into its coil, the margin tick
    // of the END line.
    EXPECT_NE(svg.find("<text x=\"38\" y=\"1024971\""), std::string::npos);
    // The wire lies 22 pixels below the top of its line: 1024959 + 22 = 1024981. For the tick of
    // the END line it is 30000 * 41 + 22 = 1230022.
    EXPECT_NE(svg.find("<rect x=\"76\" y=\"1024981\" width=\"51\" height=\"1\""),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"2\" y=\"1230022\" width=\"18\" height=\"1\""), std::string::npos);
}

// Nobody reads standard output any more: the write fails, and the command says so and exits
// with 2 instead of dying of SIGPIPE.
TEST_F(CommandLineTest, AClosedPipeIsAFailedWrite) {
    VornletcStart start;
    start.closedPipe = true;
    // Ends a run that does not stop by itself; such a run would then fail the check for status 2
    // instead of holding up the tests.
    start.killAfterSeconds = 120;
    // Includes both kinds of help, whose text goes to standard output too and must report the
    // failed write in the same way.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"dump", "@/prog.txt"},
                                               {"compile", "@/prog.txt"},
                                               {"check", "@/prog.txt"},
                                               {"compile", "--help"},
                                               {"--help"}}) {
        const VornletcRun run = Run(args, start);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.err, "vornletc: cannot write to standard output: Broken pipe\n") << args[0];
    }
    // A simulation that would write for hours stops at the first write that fails.
    WriteBytes(folder / "blink.stl", "LDI Y000\nOUT Y000\nEND\n");
    // Y000 takes the opposite of its own last value, so it changes from scan to scan and there is
    // more to write as long as the run goes on. Two billion scans would not end within the 120
    // seconds, so status 2 shows that the simulation gave up early.
    const VornletcRun run =
        Run({"simulate", "--listing", "@/blink.stl", "--scans", "2000000000"}, start);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vornletc: cannot write to standard output: Broken pipe\n");
}

}  // namespace
}  // namespace vornlet
