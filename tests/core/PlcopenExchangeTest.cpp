// PLCopen TC6 XML: exported projects validate against the published schema, export then import
// gives back the rows of every series-parallel sheet, an exported network powers its coils as
// the controller's scan of the listing does, a sheet that does not compile or whose INV
// cannot be a NOT block is refused, and what does not fit the grid or names no device is
// refused with the localId of the element at fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "LdNetworkPower.h"
#include "SeriesParallelSheets.h"
#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/Listing.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"
#include "core/plc/PlcRuntime.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

using ::testing::HasSubstr;

// The export of rows, loaded as the sheet.
std::string Exported(const std::vector<std::string>& rows, const PlcopenHeader& header = {}) {
    // The export takes no rows as an argument: it works on the sheet that is loaded, so each
    // export must load its own rows first.
    LoadSheet(rows);
    return ExportPlcopen(header);
}

// The schema is published data kept beside the repository: VORNLET_TC6_XSD names it, else the
// copy the build found next to the checkout.
std::string SchemaPath() {
    // A variable that is set but empty counts as not set, and the default of the build is used.
    if (const char* path = std::getenv("VORNLET_TC6_XSD"); path && *path)
        return path;
    // The result may be empty or name a file that does not exist; the caller has to check both
    // before using it.
    return VORNLET_TC6_XSD_DEFAULT;
}

// Hand-picked sheets that between them hold each kind of contact, the six compares, coils with set
// values, the bracketed and braced outputs, branches of one and two lines, two rungs in a sheet,
// and a sheet of one empty row. The INV stands in a rung without branches, so it inverts
// everything from the left rail and can be written as a NOT block. Both the schema test and the
// round trip use them, so a sheet added here must pass both.
std::vector<std::vector<std::string>> NamedSheets() {
    return {
        BuildRows({"X000 ~~ (Y000)"}),
        BuildRows({"X000 /X001 ^X002 _X003 INV ~~ (Y001)"}),
        BuildRows({"=D000,K1 >D001,K2 <D002,K3 <>D003,K4 <=D004,K5 >=D005,K6 ~~ (M000)"}),
        BuildRows({"X000 ~~ (T000,K50)", "X001 ~~ (C001,K10)", "X002 ~~ [SET,Y001]",
                   "X003 ~~ [RST,Y001]", "X004 ~~ [PLS,M001]", "X005 ~~ [PLF,M002]",
                   "X006 ~~ [INC,D001]", "X007 ~~ {MOV,D000,D001}",
                   "X010 ~~ {ADD,D000,D001,D002}"}),
        BuildRows({"X000 X001 ~~ (Y000)", "X002 -|", "", "X003 ~~ (Y001)"}),
        BuildRows({"X000 X001 X003 ~~ (Y000)", "X002| . |", "X004 X005 X006|"}),
        {EmptyRowText()},
    };
}

// Writes every sheet as a file of its own and hands all of them to a single xmllint run. A missing
// schema or a missing xmllint skips the test, so a machine without them does not report a failure.
TEST(PlcopenExportTest, ProjectsOfACorpusOfSheetsValidateAgainstTheSchema) {
    const std::string schema = SchemaPath();
    if (schema.empty() || !std::filesystem::exists(schema)) {
        GTEST_SKIP() << "no PLCopen TC6 XML 2.01 schema: set VORNLET_TC6_XSD to tc6_xml_v201.xsd";
    }
    TempFolder folder;
    std::vector<std::vector<std::string>> sheets = NamedSheets();
    // The fixed seed makes each run of a build draw the same 30 sheets, so a failure can be
    // repeated.
    std::mt19937 random(14);
    for (int i = 0; i < 30; ++i)
        sheets.push_back(RandomSeriesParallelSheet(random));
    // Without --noout xmllint would print each parsed document; with it only the verdicts remain.
    std::vector<std::string> args = {"--noout", "--schema", schema};
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The index keeps file names apart and is also the program's name in the header, so an
        // error from xmllint points to its sheet.
        const std::string name = folder / ("sheet" + std::to_string(i) + ".xml");
        WriteBytes(name, Exported(sheets[i], {"sheet" + std::to_string(i), "2026-12-23T21:00:00"}));
        args.push_back(name);
    }
    // Status 127 is what a shell gives for a command it cannot find. It has to be told apart from
    // xmllint's own failures before the status is compared with 0.
    const VornletcRun lint = RunProgram(folder, "xmllint", args);
    if (lint.status == 127)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_EQ(lint.status, 0) << lint.err;
}

// The version is joined to the neighbouring literals by the compiler, so the macro has to expand
// to a string literal.
TEST(PlcopenExportTest, TheFileHeaderNamesTheVersionTheBuildWasMadeAs) {
    EXPECT_THAT(Exported({EmptyRowText()}),
                HasSubstr("productName=\"Vornlet\" productVersion=\"" VORNLET_VERSION "\""));
}

// This refusal is the export's own kind of error and names a line and column counted from 1, where
// a sheet the compiler refuses brings a RungError. Any other exception would pass this handler and
// fail the test.
TEST(PlcopenExportTest, ACoilWithASetValueThatDrivesNoTimerOrCounterIsRefused) {
    try {
        Exported(BuildRows({"X000 ~~ (Y000,K5)"}));
        FAIL() << "exported";
    } catch (const PlcopenExportError& e) {
        EXPECT_STREQ(e.what(),
                     "line 1, column 12: a set value on a coil that drives neither a timer nor a "
                     "counter");
    }
}

// The rows themselves are compared, not just the logic, so the import must choose the same cells
// for every element, line and link as the generator did. The assertion stops at the first sheet
// that differs and prints it.
TEST(PlcopenRoundTripTest, ExportThenImportGivesBackTheRowsOfSeriesParallelSheets) {
    std::mt19937 random(2026);
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::string> rows = RandomSeriesParallelSheet(random);
        const std::vector<std::string> back = ImportPlcopen(Exported(rows));
        ASSERT_EQ(back, rows) << "sheet " << i << ":\n" << SheetText(rows);
    }
}

// Here each sheet is checked even after one fails, since the few sheets stand for different
// features.
TEST(PlcopenRoundTripTest, NamedSheetsComeBackAsTheyWere) {
    for (const auto& rows : NamedSheets())
        EXPECT_EQ(ImportPlcopen(Exported(rows)), rows) << SheetText(rows);
}

// A project around an LD body, as other tools write it: a left rail with localId 1.
std::string Project(const std::string& body) {
    // Wraps elements in the least project an import needs. The left rail already has localId 1, so
    // the elements of a body take other ids and From(1) means power from the rail. There is no
    // right rail, and coils are simply left without anything behind them.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://www.plcopen.org/xml/tc6_0201">
  <fileHeader companyName="x" productName="x" productVersion="1" creationDateTime="2026-01-01T00:00:00"/>
  <contentHeader name="p"><coordinateInfo><fbd><scaling x="1" y="1"/></fbd><ld><scaling x="1" y="1"/></ld><sfc><scaling x="1" y="1"/></sfc></coordinateInfo></contentHeader>
  <types><dataTypes/><pous><pou name="p" pouType="program"><body><LD>
    <leftPowerRail localId="1"><position x="0" y="0"/><connectionPointOut formalParameter=""/></leftPowerRail>
)" + body + R"(
  </LD></body></pou></pous></types>
  <instances><configurations/></instances>
</project>)";
}

// The feeds are ready-made connection elements, and several of them in a row mean that any one of
// these sources powers the contact. Extra attributes follow the closing quote directly, so they
// must begin with a blank. On the grid used by most cases column n, from 0, has x = 25 + 51 * n
// and line n has y = 41 * n, which puts the output column 11 at 586.
std::string Contact(int id, int x, int y, const std::string& device, const std::string& feeds,
                    const std::string& attributes = "") {
    return "<contact localId=\"" + std::to_string(id) + "\"" + attributes + "><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><connectionPointIn>" + feeds +
           "</connectionPointIn><variable>" + device + "</variable></contact>";
}

// Built like a contact, with the same rule for the leading blank of the attributes; this is how a
// case makes a coil negated.
std::string Coil(int id, int x, int y, const std::string& device, const std::string& feeds,
                 const std::string& attributes = "") {
    return "<coil localId=\"" + std::to_string(id) + "\"" + attributes + "><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><connectionPointIn>" + feeds +
           "</connectionPointIn><variable>" + device + "</variable></coil>";
}

// A bare connection without any route points, as a tool that stores no wires would write it: the
// import has only the ids to lay out the network from.
std::string From(int id) {
    return "<connection refLocalId=\"" + std::to_string(id) + "\"/>";
}

// A connection from the output of a block.
std::string FromOutput(int id, const std::string& output) {
    // The parameter says which output of the block the power is taken from, which matters as soon
    // as a block declares more than one, such as ENO and OUT.
    return "<connection refLocalId=\"" + std::to_string(id) + "\" formalParameter=\"" + output +
           "\"/>";
}

// A block with its power input and operand inputs, and the outputs it declares.
std::string Block(int id, int x, int y, const std::string& type, const std::string& powerIn,
                  const std::string& feeds,
                  const std::vector<std::pair<std::string, std::string>>& inputs,
                  const std::vector<std::string>& outputs, const std::string& attributes = "") {
    // The power input is named by the caller because some cases feed a block at the wrong one,
    // such as a NOT at EN or a compare at IN1.
    std::string text = "<block localId=\"" + std::to_string(id) + "\" typeName=\"" + type + "\"" +
                       attributes + "><position x=\"" + std::to_string(x) + "\" y=\"" +
                       std::to_string(y) + "\"/><inputVariables><variable formalParameter=\"" +
                       powerIn + "\"><connectionPointIn>" + feeds +
                       "</connectionPointIn></variable>";
    // Operands are written as expressions inside the connection point and not as links to other
    // elements, so a block here depends on the network through its power input only.
    for (const auto& [parameter, expression] : inputs) {
        text += "<variable formalParameter=\"" + parameter + "\"><connectionPointIn><expression>" +
                expression + "</expression></connectionPointIn></variable>";
    }
    text += "</inputVariables><inOutVariables/><outputVariables>";
    // The outputs are only declared. Whatever takes power from one has to name it in a connection
    // of its own.
    for (const std::string& output : outputs)
        text += "<variable formalParameter=\"" + output + "\"><connectionPointOut/></variable>";
    return text + "</outputVariables></block>";
}

// The positions do not follow the grid: X001 stands 5 to the right of X000, and the coil at 400 is
// short of the output column. The two connections into X002 are what make X001 a branch below
// X000, and the coil still ends in the output column.
TEST(PlcopenImportTest, ElementsWithoutRoutesAreLaidOutFromTheirConnections) {
    const std::string body =
        Contact(10, 25, 0, "X000", From(1)) + Contact(11, 30, 41, "X001", From(1)) +
        Contact(12, 180, 0, "X002", From(10) + From(11)) + Coil(13, 400, 0, "Y000", From(12));
    EXPECT_EQ(ImportPlcopen(Project(body)), BuildRows({"X000 X002 ~~ (Y000)", "X001|"}));
}

// A route with a corner below every element's line used to be drawn past the grid's end.
TEST(PlcopenImportTest, ARouteThatLeavesTheGridIsDrawnAlongTheElementsLine) {
    const std::string route =
        "<position x=\"76\" y=\"22\"/><position x=\"76\" y=\"63\"/>"
        "<position x=\"76\" y=\"22\"/>";
    const std::string body =
        Contact(3, 25, 0, "X000", From(1)) +
        Contact(4, 76, 0, "X002", "<connection refLocalId=\"3\">" + route + "</connection>") +
        Coil(5, 400, 0, "Y000", From(4));
    EXPECT_EQ(ImportPlcopen(Project(body)), BuildRows({"X000 X002 ~~ (Y000)"}));
}

TEST(PlcopenImportTest, ABridgeIsRefusedAsNoSeriesParallelNetwork) {
    // "A X B ~~ (Y000)", "| E F|", "C D|" in the export's numbering, line by line: E feeds F,
    // which D on the line below also feeds, so the drawn link joins the two branches.
    const std::string body =
        Contact(3, 25, 0, "X000", From(1)) + Contact(4, 76, 0, "X001", From(3)) +
        Contact(5, 127, 0, "X002", From(4)) + Coil(6, 586, 0, "Y000", From(5) + From(8)) +
        Contact(7, 76, 41, "X003", From(3)) + Contact(8, 127, 41, "X004", From(7) + From(10)) +
        Contact(9, 25, 82, "X005", From(1)) + Contact(10, 76, 82, "X006", From(9));
    try {
        ImportPlcopen(Project(body));
        FAIL() << "imported";
    } catch (const PlcopenRefusal& e) {
        EXPECT_EQ(e.LocalId(), 3);
        EXPECT_STREQ(e.what(),
                     "localId 3: the network is no series-parallel rung: its branches cross "
                     "between groups, which lines and links cannot draw");
    }
}

// A body for Project and the refusal it must cause. PrintTo is a friend so that the test framework
// finds it by argument lookup and prints the short name instead of the whole XML text.
struct RefusalCase {
    const char* name;
    std::string body;
    long long localId;
    std::string message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PlcopenRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Checks the id that the exception carries as well as the text, since a caller may use the number
// without parsing the message.
TEST_P(PlcopenRefusalTest, NamesTheLocalIdAndTheReason) {
    try {
        ImportPlcopen(Project(GetParam().body));
        FAIL() << "imported";
    } catch (const PlcopenRefusal& e) {
        EXPECT_EQ(e.LocalId(), GetParam().localId);
        // The table holds a std::string, so this compares characters; with two plain pointers
        // EXPECT_EQ would compare addresses, which is why other tests use EXPECT_STREQ.
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

// No function for names is given, so these tests are numbered by position in the list, and the
// name of a case shows in the output through PrintTo. A case put in the middle renumbers those
// after it. The id expected is that of the element where the import finds the fault, which need
// not be the one a reader would blame first.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PlcopenRefusalTest,
    ::testing::Values(
        RefusalCase{"TwelveInSeries",
                    [] {
                        std::string chain;
                        // The ids run from 3 to 14, and each contact takes power from the id
                        // before its own: for i = 1 that is 2 + 1 = 3, and for i = 0 it is the
                        // rail. The twelfth contact, i = 11, has id 14 and x = 25 + 51 * 11 = 586,
                        // the column of the outputs, so it is the one refused. Device numbers
                        // start again after X007.
                        for (int i = 0; i < 12; ++i)
                            chain += Contact(3 + i, 25 + 51 * i, 0, "X00" + std::to_string(i % 8),
                                             From(i == 0 ? 1 : 2 + i));
                        return chain + Coil(15, 700, 0, "Y000", From(14));
                    }(),
                    14,
                    "localId 14: more than 11 elements in series before an output: it would "
                    "stand in column 12"},
        // X000 feeds X002 alone and, with X001, X004: one wire cannot join X000 to both.
        RefusalCase{"AnOutputFeedingTwoDifferentJoins",
                    Contact(10, 25, 0, "X000", From(1)) + Contact(11, 25, 41, "X001", From(1)) +
                        Contact(12, 76, 0, "X002", From(10)) +
                        Contact(13, 76, 41, "X003", From(11)) +
                        Contact(14, 127, 41, "X004", From(10) + From(11)) +
                        Coil(15, 586, 0, "Y000", From(12) + From(13)),
                    14,
                    "localId 14: its input joins the output of localId 10 with other outputs "
                    "than the other inputs that output feeds; wires on the grid join them all"},
        RefusalCase{"ElementKindVornletLacks",
                    "<inVariable localId=\"7\"><position x=\"0\" y=\"0\"/>"
                    "<connectionPointOut/><expression>X000</expression></inVariable>",
                    7, "localId 7: an element of kind inVariable, which Vornlet lacks"},
        RefusalCase{"BlockTypeVornletLacks",
                    "<block localId=\"8\" typeName=\"SR\"><position x=\"25\" y=\"0\"/>"
                    "<inputVariables/><inOutVariables/><outputVariables/></block>",
                    8, "localId 8: a block of type SR, which Vornlet lacks"},
        RefusalCase{"NegatedCoil", Coil(9, 586, 0, "Y000", From(1), " negated=\"true\""), 9,
                    "localId 9: a negated coil, which Vornlet lacks"},
        // On Vornlet's grid with routes, positions are cells.
        RefusalCase{"TwoElementsInOneCellOnTheGrid",
                    [] {
                        // Both points of the route are the same because a contact in the first
                        // column touches the rail. The route must be there all the same: with
                        // routes on Vornlet's grid a position is read as a cell, and only then can
                        // two elements claim the same one.
                        const std::string rail =
                            "<connection refLocalId=\"1\"><position x=\"25\" "
                            "y=\"22\"/><position x=\"25\" y=\"22\"/>"
                            "</connection>";
                        // A route is listed from the element that receives the power back to its
                        // source: 586 is the coil's input and 76 = 25 + 51 the right end of a
                        // contact in the first column.
                        const auto from = [](int id) {
                            return "<connection refLocalId=\"" + std::to_string(id) +
                                   "\"><position x=\"586\" y=\"22\"/><position x=\"76\" "
                                   "y=\"22\"/></connection>";
                        };
                        // Both contacts stand at 25, 0. The second one read is refused, and the
                        // message names the first as the holder of the cell.
                        return Contact(3, 25, 0, "X000", rail) + Contact(4, 25, 0, "X001", rail) +
                               Coil(5, 586, 0, "Y000", from(3) + from(4));
                    }(),
                    4, "localId 4: it shares line 1, column 1 with localId 3"},
        RefusalCase{"ContactWhoseOutputLeadsNowhere",
                    Contact(3, 25, 0, "X000", From(1)) + Contact(4, 27, 2, "X001", From(1)) +
                        Coil(5, 586, 0, "Y000", From(4)),
                    3, "localId 3: its output is connected to nothing"},
        RefusalCase{"ConnectionToNothing", Contact(3, 25, 0, "X000", From(99)), 3,
                    "localId 3: its connection names localId 99, which the body lacks or which "
                    "is no element"},
        RefusalCase{"PowerFromTheRight",
                    Contact(3, 76, 0, "X000", From(4)) + Contact(4, 25, 41, "X001", From(3)), 4,
                    "localId 4: the network is no series-parallel rung: its branches cross "
                    "between groups, which lines and links cannot draw"},
        // Names are devices before they enter a cell, whose texts have no escaping.
        RefusalCase{"ContactNameWithCellSeparators",
                    Contact(3, 25, 0, "X000;9@0&0@SET&Y007&0&0@0", From(1)) +
                        Coil(4, 586, 0, "Y000", From(3)),
                    3,
                    "localId 3: \"X000;9@0&0@SET&Y007&0&0@0\" is not a device (three digits "
                    "follow the letter)"},
        RefusalCase{"ContactNameWithAFieldSeparator",
                    Contact(3, 25, 0, "X000@1", From(1)) + Coil(4, 586, 0, "Y000", From(3)), 3,
                    "localId 3: \"X000@1\" is not a device (three digits follow the letter)"},
        RefusalCase{"ContactNameWithAnOperandSeparator",
                    Contact(3, 25, 0, "X000&K5", From(1)) + Coil(4, 586, 0, "Y000", From(3)), 3,
                    "localId 3: \"X000&K5\" is not a device (three digits follow the letter)"},
        RefusalCase{"CoilNameWithARowSeparator",
                    Contact(3, 25, 0, "X000", From(1)) + Coil(4, 586, 0, "Y000;", From(3)), 4,
                    "localId 4: \"Y000;\" is not a device (three digits follow the letter)"},
        RefusalCase{"NameWithABlankInside",
                    Contact(3, 25, 0, " X0 00 ", From(1)) + Coil(4, 586, 0, "Y000", From(3)), 3,
                    "localId 3: \"X0 00\" is not a device (three digits follow the letter)"},
        RefusalCase{
            "CompareOperandWithASeparator",
            Block(3, 25, 0, "EQ", "EN", From(1), {{"IN1", "D000"}, {"IN2", "K5;K6"}}, {"OUT"}) +
                Coil(4, 586, 0, "Y000", FromOutput(3, "OUT")),
            3, "localId 3: \"K5;K6\" is not a device"},
        RefusalCase{"TimerInstanceWithASeparator",
                    Contact(3, 25, 0, "X000", From(1)) + Block(4, 586, 0, "TON", "IN", From(3),
                                                               {{"PT", "K50"}}, {"Q"},
                                                               " instanceName=\"T000&amp;K9\""),
                    4, "localId 4: \"T000&K9\" is not a device (three digits follow the letter)"},
        RefusalCase{"ContactOnAWordDevice",
                    Contact(3, 25, 0, "D000", From(1)) + Coil(4, 586, 0, "Y000", From(3)), 3,
                    "localId 3: LD cannot read D000"},
        // A compare passes its result from OUT; ENO carries the power at EN whatever it gives.
        RefusalCase{
            "CoilOnACompareEno",
            Block(3, 25, 0, "EQ", "EN", From(1), {{"IN1", "D000"}, {"IN2", "K5"}}, {"ENO", "OUT"}) +
                Coil(4, 586, 0, "Y000", FromOutput(3, "ENO")),
            4,
            "localId 4: it takes power from the ENO of localId 3, which passes the "
            "power at the block's EN whatever the block computes; its result leaves "
            "from OUT"},
        RefusalCase{
            "CoilOnABlockOfTwoOutputsWithoutNamingOne",
            Block(3, 25, 0, "GT", "EN", From(1), {{"IN1", "D000"}, {"IN2", "K5"}}, {"ENO", "OUT"}) +
                Coil(4, 586, 0, "Y000", From(3)),
            4, "localId 4: its connection names no output of localId 3, which has 2"},
        RefusalCase{"ComparePoweredAtAnOperandInput",
                    Block(3, 25, 0, "EQ", "IN1", From(1), {{"IN2", "K5"}}, {"OUT"}) +
                        Coil(4, 586, 0, "Y000", FromOutput(3, "OUT")),
                    3, "localId 3: its power comes into IN1, where the EQ block takes it at EN"},
        RefusalCase{"CompareWithoutItsSecondOperand",
                    Block(3, 25, 0, "LT", "EN", From(1), {{"IN1", "D000"}}, {"OUT"}) +
                        Coil(4, 586, 0, "Y000", FromOutput(3, "OUT")),
                    3, "localId 3: its input IN2 has no operand"},
        RefusalCase{"TimerWithoutItsSetValue",
                    Contact(3, 25, 0, "X000", From(1)) +
                        Block(4, 586, 0, "TON", "IN", From(3), {}, {"Q"}, " instanceName=\"T000\""),
                    4, "localId 4: the TON block has no set value"},
        RefusalCase{"NotPoweredAtEn",
                    Contact(3, 25, 0, "X000", From(1)) +
                        Block(4, 76, 0, "NOT", "EN", From(3), {}, {"ENO", "OUT"}) +
                        Coil(5, 586, 0, "Y000", FromOutput(4, "OUT")),
                    4, "localId 4: its power comes into EN, where the NOT block takes it at IN"},
        // (not (X000 and X001) or (X000 and X002)) and X003 has no INV: in a branch, INV
        // would give X000 and (not X001 or X002) and X003.
        RefusalCase{"NotBlockInABranchBehindAContact",
                    Contact(3, 25, 0, "X000", From(1)) + Contact(4, 76, 0, "X001", From(3)) +
                        Block(5, 127, 0, "NOT", "IN", From(4), {}, {"OUT"}) +
                        Contact(6, 127, 41, "X002", From(3)) +
                        Contact(7, 178, 0, "X003", FromOutput(5, "OUT") + From(6)) +
                        Coil(8, 586, 0, "Y000", From(7)),
                    5,
                    "localId 5: the NOT block stands in a branch that starts behind a contact: "
                    "it inverts the power from the left rail, where an INV inverts its branch "
                    "from the branch's start only"},
        // The route leaves X001's input downwards, runs right on line 2, down and left on line
        // 3 to X000: power from X000 would run right to left along line 2.
        RefusalCase{"RouteThatRunsBackToTheLeft",
                    Contact(3, 127, 82, "X000",
                            "<connection refLocalId=\"1\"><position x=\"127\" y=\"104\"/>"
                            "<position x=\"25\" y=\"104\"/></connection>") +
                        Contact(4, 280, 0, "X001",
                                "<connection refLocalId=\"3\"><position x=\"280\" y=\"22\"/>"
                                "<position x=\"280\" y=\"63\"/><position x=\"382\" y=\"63\"/>"
                                "<position x=\"382\" y=\"104\"/><position x=\"178\" "
                                "y=\"104\"/></connection>") +
                        Coil(5, 586, 0, "Y000",
                             "<connection refLocalId=\"4\"><position x=\"586\" y=\"22\"/>"
                             "<position x=\"331\" y=\"22\"/></connection>"),
                    4,
                    "localId 4: its power from localId 3 would run through lines on the grid "
                    "from right to left"},
        RefusalCase{"PositionThatIsNoNumber",
                    Contact(3, 25, 0, "X000", From(1), "") +
                        "<coil localId=\"4\"><position x=\"nan\" "
                        "y=\"1e308\"/><variable>Y000</variable></coil>",
                    4, "localId 4: its position lies far off the grid"},
        RefusalCase{"FunctionBoxWithAnInputItLacks",
                    Contact(3, 25, 0, "X000", From(1)) + Block(4, 586, 0, "MOVE", "EN", From(3),
                                                               {{"IN", "D000"}, {"IN4", "D002"}},
                                                               {"ENO", "OUT"}),
                    4, "localId 4: an input IN4, which the MOVE block of Vornlet lacks"},
        RefusalCase{"RotationStoredElsewhere",
                    Contact(3, 25, 0, "X000", From(1)) +
                        Block(4, 586, 0, "ROR", "EN", From(3), {{"IN", "D000"}, {"N", "1"}},
                              {"ENO", "OUT"}) +
                        "<outVariable localId=\"5\"><position x=\"0\" y=\"0\"/>"
                        "<connectionPointIn><connection refLocalId=\"4\" "
                        "formalParameter=\"OUT\"/></connectionPointIn>"
                        "<expression>%MW1</expression></outVariable>",
                    4,
                    "localId 4: its output OUT stores in D001, where Vornlet's ROR stores in "
                    "D000"},
        RefusalCase{"TimeATimerCannotCount",
                    Contact(3, 25, 0, "X000", From(1)) + Block(4, 586, 0, "TON", "IN", From(3),
                                                               {{"PT", "T#150ms"}}, {"Q"},
                                                               " instanceName=\"T000\""),
                    4,
                    "localId 4: the timer preset T#150ms, which Vornlet's timers, counting in "
                    "100 ms steps, cannot time"},
        RefusalCase{"OffDelayTimer",
                    Contact(3, 25, 0, "X000", From(1)) + Block(4, 586, 0, "TOF", "IN", From(3),
                                                               {{"PT", "T#1s"}}, {"Q"},
                                                               " instanceName=\"T000\""),
                    4,
                    "localId 4: a TOF block, where Vornlet's timers only delay switching on "
                    "(TON)"}));

// Separates the two ways an import can fail: a project that is read but cannot be drawn gives
// status 1 and a reason, and a file that is not well-formed XML gives status 2. Neither may leave
// anything at the output path.
TEST(ImportCommandTest, ARefusalWritesNothingAndExitsWithOne) {
    TempFolder folder;
    WriteBytes(folder / "in.xml", Project(Coil(9, 586, 0, "Y000", From(1), " negated=\"true\"")));
    // An output file that exists beforehand shows whether the refusal comes before anything is
    // written: its old content has to survive.
    WriteBytes(folder / "out.txt", "old");
    const VornletcRun refused =
        RunVornletc(folder, {"import", "--plcopen", folder / "in.xml", folder / "out.txt"});
    EXPECT_EQ(refused.status, 1);
    // The slash binds tighter than the plus, so the path is joined first and the message is built
    // around it.
    EXPECT_EQ(refused.err, "vornletc: " + folder / "in.xml" +
                               ": localId 9: a negated coil, which Vornlet lacks\n");
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");
    // The list of the folder's files would also show a temporary or half-written file left behind
    // by the refused run.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.xml", "out.txt"}));

    WriteBytes(folder / "bad.xml", "<project><types>");
    EXPECT_EQ(
        RunVornletc(folder, {"import", "--plcopen", folder / "bad.xml", folder / "o.txt"}).status,
        2);
    EXPECT_FALSE(std::filesystem::exists(folder / "o.txt"));
}

// The same round trip as above, but through the command and real files, so reading, writing and
// exit codes are covered too. Whole files are compared byte for byte.
TEST(ImportCommandTest, ExportedFileImportsToTheSameLadderFile) {
    TempFolder folder;
    const std::vector<std::string> rows = BuildRows({"X000 X001 ~~ (Y000)", "X002|"});
    WriteBytes(folder / "prog.txt", LadderFileBytes(rows));
    EXPECT_EQ(
        RunVornletc(folder, {"export", "--plcopen", folder / "prog.txt", folder / "p.xml"}).status,
        0);
    EXPECT_EQ(
        RunVornletc(folder, {"import", "--plcopen", folder / "p.xml", folder / "back.txt"}).status,
        0);
    EXPECT_EQ(ReadBytes(folder / "back.txt"), LadderFileBytes(rows));
}

// The comment file beside a program goes into the project's declarations and comes back
// beside the imported ladder file; a stale comment file there is emptied.
TEST(ImportCommandTest, DeviceCommentsTravelThroughTheProject) {
    TempFolder folder;
    const std::vector<std::string> rows = BuildRows({"X000 X001 ~~ (Y000)"});
    WriteBytes(folder / "prog.txt", LadderFileBytes(rows));
    // The comment with a comma has to be quoted in the file, while the others stand bare. The
    // final comparison is by bytes, so the quotes must come back on that field alone, along with
    // the CR LF line ends.
    const std::string comments =
        "device,name,comment\r\nX000,Start,\"Start button, green\"\r\nY000,Pump,On\r\n";
    // The comment file's name is the full name of the program file with ".devices" added, and not
    // a replaced extension.
    WriteBytes(folder / "prog.txt.devices", comments);
    ASSERT_EQ(
        RunVornletc(folder, {"export", "--plcopen", folder / "prog.txt", folder / "p.xml"}).status,
        0);
    // Looks into the project itself, so the test cannot pass by the comments reaching the second
    // program in some other way than through the XML.
    EXPECT_NE(ReadBytes(folder / "p.xml").find("name=\"Start\""), std::string::npos);
    ASSERT_EQ(
        RunVornletc(folder, {"import", "--plcopen", folder / "p.xml", folder / "back.txt"}).status,
        0);
    EXPECT_EQ(ReadBytes(folder / "back.txt"), LadderFileBytes(rows));
    EXPECT_EQ(ReadBytes(folder / "back.txt.devices"), comments);

    // The second half relies on the first: back.txt.devices still holds the comments of the
    // earlier import. A program without a comment file is now imported over the same back.txt, and
    // the old comments must not stay to describe it.
    WriteBytes(folder / "bare.txt", LadderFileBytes(rows));
    ASSERT_EQ(
        RunVornletc(folder, {"export", "--plcopen", folder / "bare.txt", folder / "b.xml"}).status,
        0);
    ASSERT_EQ(
        RunVornletc(folder, {"import", "--plcopen", folder / "b.xml", folder / "back.txt"}).status,
        0);
    // The file is not removed but cut down to its heading line, the form of a comment file with no
    // devices.
    EXPECT_EQ(ReadBytes(folder / "back.txt.devices"), "device,name,comment\r\n");
}

// The devices X0nn or D0nn the rows' cells name, by number.
std::vector<int> DevicesOf(const std::vector<std::string>& rows, char letter) {
    // The set drops repeated devices and sorts them, so the order depends on the device numbers
    // alone and not on where the cells stand.
    std::set<int> devices;
    // In the text of a cell an @ stands before the device, so only names that directly follow one
    // are found. Three digits must come after the letter, as stoi throws when there is no number
    // to read.
    const std::string mark = std::string("@") + letter;
    for (const std::string& row : rows) {
        for (size_t at = row.find(mark); at != std::string::npos; at = row.find(mark, at + 1))
            devices.insert(std::stoi(row.substr(at + 2, 3)));
    }
    return {devices.begin(), devices.end()};
}

// Every Y output after one scan of the compiled sheet from a fresh controller, against the
// power the exported network gives each coil, for every assignment of the inputs, with the
// data registers the compares read set from random: the number of assignments where they part.
int AssignmentsThatDiffer(const std::vector<std::string>& rows,
                          const std::vector<std::string>& listing, const std::string& xml,
                          std::mt19937& random) {
    // The exported network does not change between assignments, so it is read once; only the input
    // values differ from round to round.
    const LdNetworkPower network(xml);
    const std::vector<int> inputs = DevicesOf(rows, 'X');
    const std::vector<int> registers = DevicesOf(rows, 'D');
    int differ = 0;
    // Counts through all assignments, with bit i standing for the i-th input in the list. Inputs
    // X003, X004 and X005 give 8 rounds, and in round 5, binary 101, X003 and X005 are on. Without
    // inputs there is still one round. The number of rounds doubles with each input, so sheets for
    // this check must stay small.
    for (uint32_t bits = 0; bits < (1u << inputs.size()); ++bits) {
        // A fresh controller for each round: relays, timers or edges left over from the last
        // assignment would change the result, while the network's power depends on the present
        // values only.
        PlcRuntime runtime(LoadProgram(listing));
        InputValues values;
        for (size_t i = 0; i < inputs.size(); ++i) {
            const bool on = (bits >> i) & 1;
            runtime.SetInput(inputs[i], on);
            // The controller takes the number and the network the device's name, and both get the
            // same value. Putting "X00" before the number gives a proper name only for devices 0
            // to 9, so a generator that draws X010 would need another way to build it.
            values.bits["X00" + std::to_string(inputs[i])] = on;
        }
        for (const int d : registers) {
            // Registers are drawn and not tried exhaustively. The small range from 0 to 9 makes
            // equal values likely enough that compares come out both ways.
            const int value = std::uniform_int_distribution<int>(0, 9)(random);
            runtime.SetRegister(d, static_cast<int16_t>(value));
            values.registers["D00" + std::to_string(d)] = value;
        }
        // Scan returns the faults it met. A fault would mean that the comparison rests on a
        // statement that was not carried out.
        EXPECT_TRUE(runtime.Scan().empty());
        const DeviceImage image = runtime.Image();
        bool same = true;
        // The coil's name gives the number of the output, "Y003" giving 3, and its state is read
        // as a Y. Coils of other kinds would be compared with the wrong device, so the sheets must
        // drive only Y outputs.
        for (const auto& [coil, power] : network.CoilPower(values))
            same = same && image.Bit(DeviceType::Y, std::stoi(coil.substr(1))) == power;
        // An assignment counts once however many of its coils differ.
        differ += same ? 0 : 1;
    }
    return differ;
}

// Every generated sheet has to compile, since a refusal by the compiler is not caught here. After
// that each is either refused for its INV alone, or exported, compared with the controller for all
// inputs and imported again to the same rows.
TEST(PlcopenExportTest, ExportedInvSheetsPowerTheirCoilsAsTheControllerScanDoes) {
    std::mt19937 random(61131);
    int exported = 0;
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::string> rows = RandomInverterSheet(random);
        // The register values have a generator of their own, seeded by the sheet's number. Drawing
        // them from the first one would make each sheet depend on how many values the sheets
        // before it had used.
        std::mt19937 values(static_cast<unsigned>(i));
        LoadSheet(rows);
        const std::vector<std::string> listing = ListingTextLines(CompileListing());
        std::string xml;
        try {
            // Exports the sheet loaded a few lines above, the one the listing was compiled from;
            // loading another in between would compare two different programs.
            xml = ExportPlcopen({});
        } catch (const PlcopenExportError& e) {
            EXPECT_THAT(e.what(),
                        HasSubstr("cannot be written as a PLCopen LD network: the INV in"))
                << SheetText(rows);
            ++refused;
            continue;
        }
        ++exported;
        ASSERT_EQ(AssignmentsThatDiffer(rows, listing, xml, values), 0) << "sheet " << i << ":\n"
                                                                        << SheetText(rows) << "\n"
                                                                        << xml;
        EXPECT_EQ(ImportPlcopen(xml), rows) << SheetText(rows);
    }
    // The generator draws both kinds often: INVs on paths from the rail and in branches that
    // start at it, and INVs in branches that start behind a contact.
    EXPECT_GT(exported, 100);
    // The two floors keep the test from passing on one kind of result alone, for example if each
    // INV were refused or none were.
    EXPECT_GT(refused, 25);
}

TEST(PlcopenExportTest, AnInvInABranchBehindAContactIsRefusedNamingItsRung) {
    // X000 and (not X001 or X002) in the listing; a NOT block there would give
    // not (X000 and X001) or (X000 and X002).
    try {
        Exported(BuildRows({"X003 ~~ (Y001)", "", "X000 X001 INV ~~ (Y000)", "| X002 -|"}));
        FAIL() << "exported";
    } catch (const PlcopenExportError& e) {
        EXPECT_STREQ(e.what(),
                     "Rung at lines 3 to 4 cannot be written as a PLCopen LD network: the INV in "
                     "line 3, column 3 inverts its branch from the branch's start, where a NOT "
                     "block would invert the power from the left rail");
    }
    // Where the branch starts at the rail, its result so far is the power there.
    const std::vector<std::string> atRail = BuildRows({"X001 INV X000 ~~ (Y000)", "X002 -|"});
    // Here INV follows the first contact of a branch that begins at the rail. Both readings give
    // (not X001 or X002) and X000, so the sheet is exported and comes back unchanged.
    EXPECT_EQ(ImportPlcopen(Exported(atRail)), atRail);
}

// A contact shorted by a line below it: the old export wired X001 to its own output.
const std::vector<std::string>& ShortedContactRows() {
    // The second row links up on both sides of X001 with only a line between, so power passes the
    // contact whatever its state. The rows are built at the first call and live to the end of the
    // program, which makes it valid to return a reference.
    static const std::vector<std::string> rows = BuildRows({"X000 X001 ~~ (Y000)", "| -|"});
    return rows;
}

// The sheet is loaded once and serves both attempts. The message is taken from the compile itself
// and not written out, so the test holds the two together even if the wording changes.
TEST(PlcopenExportTest, ASheetTheCompilerRefusesIsRefusedWithTheCompilesMessage) {
    LoadSheet(ShortedContactRows());
    std::string compileMessage;
    try {
        CompileListing();
        FAIL() << "compiled";
    } catch (const RungError& e) {
        compileMessage = e.what();
    }
    try {
        ExportPlcopen({});
        FAIL() << "exported";
    } catch (const RungError& e) {
        EXPECT_EQ(e.what(), compileMessage);
    }
}

// Covers the two sources of a refusal, the compiler and the export's own INV rule, through the
// command. Both give exit status 1 and a message with the program's path in front.
TEST(ExportCommandTest, ARefusedSheetWritesNothingAndExitsWithOne) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> rows;
        std::string err;  // after "vornletc: FILE: "
    };
    const std::vector<Case> cases = {
        // The compile's message, and its rung's lines as compile gives them.
        {ShortedContactRows(),
         "List index out of bounds (-1)\nlines 1 to 2: a branch of only lines shorts the "
         "parallel contacts at line 1, column 2\n"},
        {BuildRows({"X000 X001 INV ~~ (Y000)", "| X002 -|"}),
         "Rung at lines 1 to 2 cannot be written as a PLCopen LD network: the INV in line 1, "
         "column 3 inverts its branch from the branch's start, where a NOT block would invert "
         "the power from the left rail\n"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case. The output file is never created by either,
        // so its absence after the second run still says something about that run.
        WriteBytes(folder / "prog.txt", LadderFileBytes(c.rows));
        const VornletcRun run =
            RunVornletc(folder, {"export", "--plcopen", folder / "prog.txt", folder / "p.xml"});
        EXPECT_EQ(run.status, 1) << SheetText(c.rows);
        // The whole error output is compared, so the second line that the compiler's message
        // brings, with the lines of the rung, must be there as well.
        EXPECT_EQ(run.err, "vornletc: " + folder / "prog.txt" + ": " + c.err);
        EXPECT_FALSE(std::filesystem::exists(folder / "p.xml"));
    }
}

TEST(ImportCommandTest, ANameWithCellSeparatorsIsRefusedAtItsElement) {
    TempFolder folder;
    // Taken as it stands, the name would give the cells LD X000 and SET Y007.
    WriteBytes(folder / "in.xml",
               Project(Contact(3, 25, 0, "X000&0&0&0@0;9@0&0@SET&Y007", From(1)) +
                       Coil(4, 586, 0, "Y000", From(3))));
    const VornletcRun refused =
        RunVornletc(folder, {"import", "--plcopen", folder / "in.xml", folder / "out.txt"});
    EXPECT_EQ(refused.status, 1);
    // The name is quoted back in full, so the text was kept together as one name and not split at
    // its separators.
    EXPECT_EQ(refused.err, "vornletc: " + folder / "in.xml" +
                               ": localId 3: \"X000&0&0&0@0;9@0&0@SET&Y007\" is not a device "
                               "(three digits follow the letter)\n");
    // The input must be the only file left: neither a ladder file nor a comment file may appear
    // for a refused project.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.xml"}));
}

// Rows drawn cell by cell, not as a series-parallel layout: lines, links, contacts and INVs
// anywhere in the first columns, an output at the end of some lines. Most do not compile;
// among those that do are lines off every path that join two points of the paths.
std::vector<std::string> RandomDrawnSheet(std::mt19937& random) {
    // Both ends of the range are included, so pick(0, 9) gives one of ten values.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<std::string> descriptions;
    const int rows = pick(1, 3);
    for (int r = 0; r < rows; ++r) {
        std::string row;
        const int width = pick(1, 5);
        for (int c = 0; c < width; ++c) {
            // Ten equal chances: 0 and 1 leave the cell blank, 2 and 3 draw a line, 4 an INV, 5
            // and 6 the contacts X005 and X006, and 7 to 9 the closed contacts X003 to X005, so 8
            // gives /X004. A sheet can name no more than the four inputs X003 to X006, which keeps
            // the trial of all assignments at 16 rounds or fewer.
            const int k = pick(0, 9);
            std::string token = k < 2   ? "."
                                : k < 4 ? "-"
                                : k < 5 ? "INV"
                                : k < 7 ? "X00" + std::to_string(k)
                                        : "/X00" + std::to_string(k - 4);
            // A link joins a cell to the line above it, so the first row gets none; below it, one
            // cell in three has one.
            if (r > 0 && pick(0, 2) == 0)
                token += "|";
            row += token + " ";
        }
        // Two rows in three get an output, and each row has a coil of its own. Were two rows to
        // drive the same Y, the later one would decide its state in the scan, and the comparison
        // coil by coil would no longer hold.
        if (pick(0, 2) > 0)
            row += "~~ (Y00" + std::to_string(r) + ")";
        descriptions.push_back(row);
    }
    return BuildRows(descriptions);
}

// Sheets the compiler refuses are passed over. Of those that compile, the only accepted reason for
// not exporting is an INV that no NOT block can stand for, and each exported network must agree
// with the scan for all its inputs. Rows are not compared after an import here, because a freely
// drawn sheet may hold stray lines.
TEST(PlcopenExportTest, EverySheetThatCompilesExportsAsANetworkThatPowersItsCoilsAsTheScan) {
    std::mt19937 random(1131);
    int compiled = 0;
    int exported = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::vector<std::string> rows = RandomDrawnSheet(random);
        LoadSheet(rows);
        std::vector<std::string> listing;
        try {
            listing = ListingTextLines(CompileListing());
        } catch (const RungError&) {
            // Only a RungError is taken as a sheet that does not compile; any other exception ends
            // the test as a failure.
            continue;
        }
        ++compiled;
        std::string xml;
        try {
            xml = ExportPlcopen({});
        } catch (const PlcopenExportError& e) {
            EXPECT_THAT(e.what(),
                        HasSubstr("cannot be written as a PLCopen LD network: the INV in"))
                << SheetText(rows);
            continue;
        }
        ++exported;
        std::mt19937 values(static_cast<unsigned>(i));
        ASSERT_EQ(AssignmentsThatDiffer(rows, listing, xml, values), 0) << "sheet " << i << ":\n"
                                                                        << SheetText(rows) << "\n"
                                                                        << xml;
    }
    // Most drawings are refused, so this floor makes sure that enough of the 6000 are left to
    // test.
    EXPECT_GT(compiled, 900);
    // At most 19 of the compiled sheets may be refused for their INV. If the export began to turn
    // down sheets more freely, the loop alone would still pass and only this line would show it.
    EXPECT_GT(exported, compiled - 20);
}

}  // namespace
}  // namespace vornlet::testing
