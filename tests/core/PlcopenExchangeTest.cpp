// PLCopen TC6 XML: exported projects validate against the published schema, export then import
// gives back the rows of every series-parallel sheet, and what does not fit the grid is refused
// with the localId of the element at fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "SeriesParallelSheets.h"
#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "exchange/PlcopenExport.h"
#include "exchange/PlcopenImport.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

// The schema is published data kept beside the repository: VORNLET_TC6_XSD names it, else the
// copy the build found next to the checkout.
std::string SchemaPath() {
    // A variable that is set but empty counts as unset, so the build's default applies. That may
    // be empty too, which the schema test checks before it looks for the file.
    if (const char* path = std::getenv("VORNLET_TC6_XSD"); path && *path)
        return path;
    return VORNLET_TC6_XSD_DEFAULT;
}

// The schema test and the round trip both run over these, so a new sheet must be valid when
// exported and come back unchanged. The last one is a sheet of a single empty row, the smallest
// case.
std::vector<std::vector<std::string>> NamedSheets() {
    return {
        BuildRows({"X000 ~~ (Y000)"}),
        BuildRows({"X000 /X001 ^X002 _X003 INV ~~ (Y001)"}),
        BuildRows({"=D000,K1 >D001,K2 <D002,K3 <>D003,K4 <=D004,K5 >=D005,K6 ~~ (M000)"}),
        BuildRows({"X000 ~~ (T000,K50)", "X001 ~~ (C001,K10)", "X002 ~~ [SET,Y001]",
                   "X003 ~~ [RST,Y001]", "X004 ~~ [PLS,M001]", "X005 ~~ [PLF,M002]",
                   "X006 ~~ [INC,D001]", "X007 ~~ {MOV,D000,D001}", "X010 ~~ {ADD,D0,D1,D2}"}),
        BuildRows({"X000 X001 ~~ (Y000)", "X002 -|", "", "X003 ~~ (Y001)"}),
        BuildRows({"X000 X001 X003 ~~ (Y000)", "X002| . |", "X004 X005 X006|"}),
        {EmptyRowText()},
    };
}

TEST(PlcopenExportTest, ProjectsOfACorpusOfSheetsValidateAgainstTheSchema) {
    const std::string schema = SchemaPath();
    if (schema.empty() || !std::filesystem::exists(schema)) {
        GTEST_SKIP() << "no PLCopen TC6 XML 2.01 schema: set VORNLET_TC6_XSD to tc6_xml_v201.xsd";
    }
    TempFolder folder;
    std::vector<std::vector<std::string>> sheets = NamedSheets();
    // The fixed seed gives the same 30 sheets in each run of a build, so a failure can be
    // repeated.
    std::mt19937 random(14);
    for (int i = 0; i < 30; ++i)
        sheets.push_back(RandomSeriesParallelSheet(random));
    // The --noout option keeps xmllint from printing the documents. The file names are added
    // behind these, so one run checks all 37 sheets, and a single invalid file makes its status
    // non-zero.
    std::vector<std::string> args = {"--noout", "--schema", schema};
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string name = folder / ("sheet" + std::to_string(i) + ".xml");
        WriteBytes(name,
                   ExportPlcopen(sheets[i], {"sheet" + std::to_string(i), "2026-12-23T21:00:00"}));
        args.push_back(name);
    }
    const VornletcRun lint = RunProgram(folder, "xmllint", args);
    // Status 127 is the shell's convention for a command not found, so it is told apart from a
    // file that fails validation.
    if (lint.status == 127)
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    EXPECT_EQ(lint.status, 0) << lint.err;
}

TEST(PlcopenExportTest, ACoilWithASetValueThatDrivesNoTimerOrCounterIsRefused) {
    try {
        // The sheet goes straight to the exporter, without the compile's operand check, so the
        // exporter has to notice the K5 itself. The same form with T000 or C001 is exported in the
        // named sheets.
        ExportPlcopen(BuildRows({"X000 ~~ (Y000,K5)"}), {});
        FAIL() << "exported";
    } catch (const PlcopenExportError& e) {
        EXPECT_STREQ(e.what(),
                     "line 1, column 12: a set value on a coil that drives neither a timer nor a "
                     "counter");
    }
}

TEST(PlcopenRoundTripTest, ExportThenImportGivesBackTheRowsOfSeriesParallelSheets) {
    std::mt19937 random(2026);
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::string> rows = RandomSeriesParallelSheet(random);
        const std::vector<std::string> back = ImportPlcopen(ExportPlcopen(rows, {}));
        // ASSERT stops at the first sheet that differs and prints it, so one fault does not fill
        // the log with hundreds of sheets.
        ASSERT_EQ(back, rows) << "sheet " << i << ":\n" << SheetText(rows);
    }
}

TEST(PlcopenRoundTripTest, NamedSheetsComeBackAsTheyWere) {
    for (const auto& rows : NamedSheets())
        EXPECT_EQ(ImportPlcopen(ExportPlcopen(rows, {})), rows) << SheetText(rows);
}

// A project around an LD body, as other tools write it: a left rail with localId 1.
std::string Project(const std::string& body) {
    // The rail holds localId 1, so a body must number its elements from 2 up, and an element fed
    // by the rail names it with From(1).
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

// The feeds text is a run of From() results: two of them mean that two branches join at this
// contact's input. The attributes text lands right behind the closing quote of localId, so it must
// begin with a space.
std::string Contact(int id, int x, int y, const std::string& device, const std::string& feeds,
                    const std::string& attributes = "") {
    return "<contact localId=\"" + std::to_string(id) + "\"" + attributes + "><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><connectionPointIn>" + feeds +
           "</connectionPointIn><variable>" + device + "</variable></contact>";
}

std::string Coil(int id, int x, int y, const std::string& device, const std::string& feeds,
                 const std::string& attributes = "") {
    return "<coil localId=\"" + std::to_string(id) + "\"" + attributes + "><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><connectionPointIn>" + feeds +
           "</connectionPointIn><variable>" + device + "</variable></coil>";
}

// A link is written inside the element that takes the power and names its source. It carries no
// positions, so the importer has to find the wire's path itself.
std::string From(int id) {
    return "<connection refLocalId=\"" + std::to_string(id) + "\"/>";
}

TEST(PlcopenImportTest, ElementsWithoutRoutesAreWiredAlongTheirLineAndUpTheSourceColumn) {
    const std::string body =
        Contact(10, 25, 0, "X000", From(1)) + Contact(11, 30, 41, "X001", From(1)) +
        Contact(12, 180, 0, "X002", From(10) + From(11)) + Coil(13, 400, 0, "Y000", From(12));
    EXPECT_EQ(ImportPlcopen(Project(body)), BuildRows({"X000 - - X002 ~~ (Y000)", "X001|"}));
}

TEST(PlcopenImportTest, ABridgeIsRefusedAtTheElementNextToItsLink) {
    const std::string bridge = ExportPlcopen(BuildRows({"A X B ~~ (Y000)", "| E F|", "C D|"}), {});
    try {
        ImportPlcopen(bridge);
        FAIL() << "imported";
    } catch (const PlcopenRefusal& e) {
        // The export numbers the rails 1 and 2, then the elements line by line: F is 8.
        EXPECT_EQ(e.LocalId(), 8);
        EXPECT_STREQ(e.what(),
                     "localId 8: the network is no series-parallel rung: the link in line 2, "
                     "column 3 crosses between branches (a bridge)");
    }
}

struct RefusalCase {
    const char* name;
    std::string body;
    long long localId;
    std::string message;
    // Googletest finds this function through the argument's type and prints the case's name
    // instead of its raw bytes. The cases have no name generator, so their tests are numbered and
    // this text tells them apart.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PlcopenRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PlcopenRefusalTest, NamesTheLocalIdAndTheReason) {
    try {
        ImportPlcopen(Project(GetParam().body));
        FAIL() << "imported";
    } catch (const PlcopenRefusal& e) {
        EXPECT_EQ(e.LocalId(), GetParam().localId);
        // The expected message is a std::string, so EXPECT_EQ compares the text; two char pointers
        // would be compared as addresses.
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

// TooWide: 25 + 51 * 11 = 586 is column 12, the output's place, so the contact is refused.
// WireThroughAnElement: 14 in column 3 draws from 11 in column 1 of the same line, and 13 stands
// between them. TwoElementsInOneCell: x 27, y 2 falls in the cell of x 25, y 0, and the later
// element is named. PowerFromTheRight: 3 may draw from 4, which is left of it, but 4 draws from 3
// in turn.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PlcopenRefusalTest,
    ::testing::Values(
        RefusalCase{"TooWide",
                    Contact(5, 25 + 51 * 11, 0, "X000", From(1)) + Coil(6, 637, 0, "Y000", From(5)),
                    5,
                    "localId 5: too wide: it stands in column 12, beyond the 12 columns of a line "
                    "and its output"},
        RefusalCase{"WireThroughAnElement",
                    Contact(10, 25, 0, "X000", From(1)) + Contact(11, 25, 41, "X001", From(1)) +
                        Contact(12, 76, 0, "X002", From(10)) +
                        Contact(13, 76, 41, "X003", From(11)) +
                        Contact(14, 127, 41, "X004", From(10) + From(11)) +
                        Coil(15, 586, 0, "Y000", From(12) + From(13)),
                    14, "localId 14: its wire runs through the element in line 2, column 2"},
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
        RefusalCase{"TwoElementsInOneCell",
                    Contact(3, 25, 0, "X000", From(1)) + Contact(4, 27, 2, "X001", From(1)), 4,
                    "localId 4: it shares line 1, column 1 with localId 3"},
        RefusalCase{"ConnectionToNothing", Contact(3, 25, 0, "X000", From(99)), 3,
                    "localId 3: its connection names localId 99, which the body lacks or which "
                    "is no element"},
        RefusalCase{"PowerFromTheRight",
                    Contact(3, 76, 0, "X000", From(4)) + Contact(4, 25, 41, "X001", From(3)), 4,
                    "localId 4: it takes power from localId 3, which does not stand left of it"}));

TEST(ImportCommandTest, ARefusalWritesNothingAndExitsWithOne) {
    TempFolder folder;
    WriteBytes(folder / "in.xml", Project(Coil(9, 586, 0, "Y000", From(1), " negated=\"true\"")));
    // The old content proves that a refused import leaves an existing target alone; the folder
    // listing below proves that no extra file stays behind.
    WriteBytes(folder / "out.txt", "old");
    const VornletcRun refused =
        RunVornletc(folder, {"import", "--plcopen", folder / "in.xml", folder / "out.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "vornletc: " + folder / "in.xml" +
                               ": localId 9: a negated coil, which Vornlet lacks\n");
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.xml", "out.txt"}));

    // Its elements are left open, so this is not well-formed XML. That ends with status 2,
    // distinct from the 1 of a readable project that is refused, and no target is created.
    WriteBytes(folder / "bad.xml", "<project><types>");
    EXPECT_EQ(
        RunVornletc(folder, {"import", "--plcopen", folder / "bad.xml", folder / "o.txt"}).status,
        2);
    EXPECT_FALSE(std::filesystem::exists(folder / "o.txt"));
}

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
    // Whole files are compared byte for byte, so line ends and padding have to come back too, not
    // just the cells.
    EXPECT_EQ(ReadBytes(folder / "back.txt"), LadderFileBytes(rows));
}

}  // namespace
}  // namespace vornlet::testing
