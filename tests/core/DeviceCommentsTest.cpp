// The device comment table, its CSV file (round trip, damaged files) and the devices a sheet
// names.
#include "core/device/DeviceComments.h"

#include <gtest/gtest.h>

#include "SheetTestRows.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/codec/CellCodec.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Sends tables of device names and comments through their text form, through a file on disk and
// through the lookups by device and by name, and holds each result against an exact value.
// OddTable supplies the awkward entries that the text, disk, lookup and command tests share. The
// damaged texts go to a file first, because ReadDeviceCommentsFile reports a problem and returns
// the entries read so far, while the table's own Set throws. The last two tests go from a sheet's
// cells to the devices they name, and from a program file to the real vornletc with a comment file
// beside it.
Operand X(int n) {
    return {DeviceType::X, n};
}

// The entries are set with T255 and D007 ahead of C001, while the text is expected in the order X,
// Y, M, T, C, D, so an order taken over from the calls to Set would show. Between them they hold a
// comma, quotes, both kinds of line break, an entry without a name, one without a comment and text
// beyond ASCII.
DeviceComments OddTable() {
    DeviceComments table;
    table.Set(X(0), {"Start", "Start button, green"});
    table.Set({DeviceType::Y, 3}, {"Pump_2", "Pump \"2\" on\r\nsecond line\nthird"});
    table.Set({DeviceType::M, 10}, {"", "Kühlwasser ≥ 5 °C; 日本語 ✓"});
    table.Set({DeviceType::T, 255}, {"_Delay", ""});
    table.Set({DeviceType::D, 7}, {"Count1", " leading and trailing blanks "});
    // A comment of two quote characters: each is doubled, which makes four, and the enclosing pair
    // makes the six seen in the expected text.
    table.Set({DeviceType::C, 1}, {"Lot", "\"\""});
    return table;
}

// Parsing the text back shows that nothing is lost, but a writer and a parser that agreed on
// another format would pass that too, so the text itself is pinned as well. The blanks around
// D007's comment stay unquoted, and T255 keeps its last comma although its comment is empty.
TEST(DeviceCommentsFile, RoundTripKeepsOddCharactersQuotesCommasAndLineBreaks) {
    const DeviceComments table = OddTable();
    const std::string text = DeviceCommentsText(table);
    EXPECT_EQ(ParseDeviceComments(text, "p.devices"), table);
    // The records in device order, quoted only where needed, CR LF after each.
    EXPECT_EQ(text,
              "device,name,comment\r\n"
              "X000,Start,\"Start button, green\"\r\n"
              "Y003,Pump_2,\"Pump \"\"2\"\" on\r\nsecond line\nthird\"\r\n"
              "M010,,Kühlwasser ≥ 5 °C; 日本語 ✓\r\n"
              "T255,_Delay,\r\n"
              "C001,Lot,\"\"\"\"\"\"\r\n"
              "D007,Count1, leading and trailing blanks \r\n");
}

// The byte order mark stands in a literal of its own because a hex escape takes in as many hex
// digits as follow: joined to "device", \xBF would swallow the "d" and the "e".
TEST(DeviceCommentsFile, ReadsWhatOtherProgramsWrite) {
    // A byte order mark, LF line ends, quoted plain fields, no final line break.
    const DeviceComments table = ParseDeviceComments(
        "\xEF\xBB\xBF"
        "device,name,comment\n\"X001\",\"Stop\",plain\nY000,,\"two\nlines\"",
        "p.devices");
    EXPECT_EQ(table.NameOf(X(1)), "Stop");
    EXPECT_EQ(table.CommentOf(X(1)), "plain");
    EXPECT_EQ(table.CommentOf({DeviceType::Y, 0}), "two\nlines");
}

TEST(DeviceCommentsFile, FileRoundTripThroughTheDisk) {
    TempFolder folder;
    const std::string name = DeviceCommentsFileName(folder / "prog.txt");
    EXPECT_EQ(name, folder / "prog.txt.devices");
    // An empty table leaves no file where there was none.
    WriteDeviceCommentsFile(name, DeviceComments());
    EXPECT_FALSE(FileExists(name));
    // OddTable carries a CR LF and a lone LF inside one comment, so the comparison after the read
    // would also fail if the file were written or read with line ends translated.
    WriteDeviceCommentsFile(name, OddTable());
    const DeviceCommentsLoad load = ReadDeviceCommentsFile(name);
    EXPECT_EQ(load.problem, "");
    EXPECT_EQ(load.table, OddTable());
    // Removing the last comment is saved too.
    WriteDeviceCommentsFile(name, DeviceComments());
    // With the file already there, an empty table leaves just the header. Were the write skipped
    // as it is for a missing file, the old comments would come back on the next read.
    EXPECT_EQ(ReadBytes(name), "device,name,comment\r\n");
    // A file that does not exist reads as an empty table, so a program without comments needs no
    // special handling.
    EXPECT_TRUE(ReadDeviceCommentsFile(folder / "none.devices").table.Empty());
}

struct DamagedCase {
    const char* what;
    std::string text;
    // Begins with the number of the line at fault; the test puts the file name and a colon in
    // front.
    std::string message;
    // How many entries the returned table still holds after the damage was met.
    size_t keptEntries;
};

class DamagedCommentFile : public testing::TestWithParam<DamagedCase> {};

// The read must come back with a result and not throw, since both the problem and the entries are
// taken from it. The final comparison shows that reading does not rewrite the damaged file.
TEST_P(DamagedCommentFile, NamesFileAndLineAndKeepsTheRecordsBefore) {
    const DamagedCase& c = GetParam();
    TempFolder folder;
    const std::string name = folder / "prog.txt.devices";
    WriteBytes(name, c.text);
    const DeviceCommentsLoad load = ReadDeviceCommentsFile(name);
    EXPECT_EQ(load.problem, name + ":" + c.message);
    EXPECT_EQ(load.table.All().size(), c.keptEntries);
    EXPECT_EQ(ReadBytes(name), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCommentFile,
    testing::Values(
        DamagedCase{"NoHeader", "X000,Start,\r\n",
                    "1: the header \"device,name,comment\" is missing", 0},
        DamagedCase{"Empty", "", "1: the header \"device,name,comment\" is missing", 0},
        DamagedCase{"UnknownDevice", "device,name,comment\r\nX000,A,\r\nQ7,B,\r\n",
                    "3: \"Q7\" is not a device", 1},
        DamagedCase{"Constant", "device,name,comment\r\nK5,A,\r\n", "2: \"K5\" is not a device", 0},
        DamagedCase{"TwoFields", "device,name,comment\r\nX000,A\r\n",
                    "2: 3 fields expected (device,name,comment), 2 found", 0},
        DamagedCase{"UnclosedQuote", "device,name,comment\r\nX000,A,\"one\r\ntwo\r\nX001,B,\r\n",
                    "2: a quoted field has no closing quote", 0},
        DamagedCase{"AfterQuoteOnLaterLine", "device,name,comment\r\nX000,A,\"one\r\ntwo\"x\r\n",
                    "3: text after a closing quote", 0},
        DamagedCase{"LineAfterMultiLineComment",
                    "device,name,comment\r\nX000,A,\"one\r\ntwo\"\r\nX001,9x,\r\n",
                    "4: \"9x\" is not a name: a letter or \"_\" first, then letters, digits and "
                    "single \"_\"",
                    1},
        DamagedCase{"DuplicateName", "device,name,comment\r\nX000,Pump,\r\nY000,PUMP,\r\n",
                    "3: the name \"PUMP\" is taken by X000", 1},
        DamagedCase{"DuplicateDevice", "device,name,comment\r\nX000,A,\r\nX000,B,\r\n",
                    "3: X000 is listed twice", 1},
        DamagedCase{"DeviceAsName", "device,name,comment\r\nX000,y001,\r\n",
                    "2: \"y001\" is written like a device of this controller", 0},
        DamagedCase{"NotUtf8", "device,name,comment\r\nX000,A,ok\r\nX001,B,\xFC\r\n",
                    "3: not UTF-8 text", 0}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.what; });

struct NameCase {
    const char* name;
    bool valid;
};

TEST(DeviceNames, AreIecIdentifiersThatNoDeviceOrKeywordCanBeMistakenFor) {
    // "X" and "Xa00" pass because no digits directly follow the device letter, while "D1000" is
    // refused although it has four digits. Underscores may start a name but not end it or stand in
    // pairs.
    const NameCase cases[] = {
        {"Start", true},    {"_x1", true},    {"Pump_2_on", true}, {"X", true},     {"Xa00", true},
        {"", false},        {"2nd", false},   {"a__b", false},     {"end_", false}, {"a b", false},
        {"Pumpe-1", false}, {"ü", false},     {"X000", false},     {"x000", false}, {"K50", false},
        {"N1", false},      {"D1000", false}, {"TON", false},      {"true", false}, {"__a", false},
    };
    // NameRefusal returns the reason as text, so an empty answer means the name may be used.
    for (const NameCase& c : cases)
        EXPECT_EQ(NameRefusal(c.name).empty(), c.valid) << c.name;
}

TEST(DeviceComments, LooksUpByDeviceAndByNameWithoutRegardToCase) {
    DeviceComments table = OddTable();
    EXPECT_EQ(table.DeviceNamed("START"), X(0));
    EXPECT_EQ(table.DeviceNamed("pump_2"), (Operand{DeviceType::Y, 3}));
    EXPECT_EQ(table.DeviceNamed("Nobody"), std::nullopt);
    // M010 in OddTable has a comment but no name; looking up the empty name must not land on it.
    EXPECT_EQ(table.DeviceNamed(""), std::nullopt);
    EXPECT_EQ(table.Find(X(5)), nullptr);
    // A name taken by another device is refused; renaming its own device is not.
    EXPECT_THROW(table.Set(X(1), {"start", ""}), DeviceCommentError);
    // "START" equals the device's present name but for case, so the check for taken names has to
    // leave out the entry being replaced.
    table.Set(X(0), {"START", "x"});
    EXPECT_EQ(table.NameOf(X(0)), "START");
    // Constants share the Operand type with devices, so the table itself has to turn them away.
    EXPECT_THROW(table.Set({DeviceType::K, 1}, {"", "constant"}), DeviceCommentError);
    // An entry emptied is gone.
    table.Set(X(0), {});
    EXPECT_EQ(table.Find(X(0)), nullptr);
}

TEST(DeviceComments, SheetDevicesAreEveryDeviceTheCellsName) {
    using K = ElementKind;
    const std::vector<std::string> sheet = {
        RowWith({{0, FormatCell(K::NormallyOpen, false, {"X001"})},
                 {1, FormatCell(K::NormallyClosed, false, {"X000"})},
                 {2, FormatCell(K::CompareEqual, false, {"K5", "D000"})},
                 {11, FormatCell(K::Coil, false, {"T010", "K50"})}}),
        RowWith({{0, FormatCell(K::RisingEdge, true, {"X000"})},
                 {11, FormatCell(K::FunctionBox, false, {"MOV", "D001", "Y002"})}}),
        RowWith({{11, FormatCell(K::OutputInstruction, false, {"MC", "N0"})}}),
    };
    // Sorted by device and number, not by place on the sheet: X001 comes first in the cells but
    // second here. X000 is named in two rows and listed once. The constants K5 and K50, the
    // nesting number N0 and the instruction names MOV and MC are no devices and drop out.
    const std::vector<Operand> expected = {X(0),
                                           X(1),
                                           {DeviceType::Y, 2},
                                           {DeviceType::T, 10},
                                           {DeviceType::D, 0},
                                           {DeviceType::D, 1}};
    EXPECT_EQ(SheetDevices(sheet), expected);
}

// vornletc works on a program beside its comment file as without one, and names a damaged
// comment file's line without changing what the command does.
TEST(DeviceCommentsFile, VornletcReadsTheFileBesideTheProgramAndNamesADamagedOne) {
    TempFolder folder;
    const std::string program = folder / "prog.txt";
    std::map<int, std::string> cells = {{0, FormatCell(ElementKind::NormallyOpen, false, {"X000"})},
                                        {11, FormatCell(ElementKind::Coil, false, {"Y000"})}};
    // Columns 1 to 10 are wired so that the contact in column 0 reaches the coil in column 11; an
    // empty cell between them would break the rung.
    for (int col = 1; col < 11; ++col)
        cells[col] = std::string(HLineCellText);
    WriteLadderFile(program, {RowWith(cells)});
    // The run without a comment file is the yardstick for the output of the next one, hence the
    // ASSERT on its status.
    const VornletcRun plain = RunVornletc(folder, {"compile", program});
    ASSERT_EQ(plain.status, 0) << plain.err;

    WriteBytes(DeviceCommentsFileName(program), DeviceCommentsText(OddTable()));
    const VornletcRun sound = RunVornletc(folder, {"compile", program});
    EXPECT_EQ(sound.status, 0);
    EXPECT_EQ(sound.out, plain.out);
    EXPECT_EQ(sound.err, "");

    const std::string damaged = "device,name,comment\r\nX000,Start,\r\nX000,Again,\r\n";
    WriteBytes(DeviceCommentsFileName(program), damaged);
    // A damaged comment file is a remark on the error stream, not a failure: both commands still
    // exit with 0.
    for (const char* command : {"compile", "check"}) {
        const VornletcRun run = RunVornletc(folder, {command, program});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_EQ(run.err, "vornletc: " + program +
                               ".devices:3: X000 is listed twice (the device comments from "
                               "there on are left out)\n")
            << command;
    }
    EXPECT_EQ(ReadBytes(DeviceCommentsFileName(program)), damaged);
}

}  // namespace
}  // namespace vornlet
