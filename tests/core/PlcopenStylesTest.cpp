// Series-parallel sheets exported and written again as other tools write LD networks: each
// import must compile to the listing of the sheet it came from, or be refused; none may
// import with other logic, or import and not compile.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "PlcopenStyles.h"
#include "SeriesParallelSheets.h"
#include "SheetBuilder.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/Listing.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenImport.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

// The power of every output instruction of a listing, in order, for 256 random assignments
// of its conditions: the listing's logic, whatever the order of its groups. Each condition
// (the operands with the contact's kind) takes the same bits in every listing.
using Samples = std::array<uint64_t, 4>;

// The key itself seeds the generator, so equal keys give equal bits in whichever listing they
// appear and no table of conditions has to be shared. The four draws stand in a braced list, which
// C++ evaluates from left to right, so their order is fixed too.
Samples ConditionBits(const std::string& key) {
    std::seed_seq seed(key.begin(), key.end());
    std::mt19937_64 bits(seed);
    return {bits(), bits(), bits(), bits()};
}

// Bit n of each word belongs to one assignment, so a single word operation combines 64 assignments
// at once and the four words cover 256.
Samples Apply(const Samples& a, const Samples& b, bool both) {
    Samples out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = both ? a[i] & b[i] : a[i] | b[i];
    return out;
}

Samples Not(Samples a) {
    for (uint64_t& word : a)
        word = ~word;
    return a;
}

// Runs the listing as a stack machine whose entries are sample sets instead of single bits. "LD
// X000", "OR X001", "OUT Y000" pushes one set, ORs the second into it and records the result with
// the text "OUT Y000". Two results are equal when the output lines, their order and their power
// agree, however the contacts were grouped.
std::optional<std::vector<std::pair<std::string, Samples>>> OutputPower(
    const std::vector<std::string>& listing) {
    std::vector<std::pair<std::string, Samples>> outputs;
    std::vector<Samples> stack;
    std::vector<Samples> saved;
    for (const std::string& line : listing) {
        // A line without a blank, such as "ANB", is all mnemonic and has empty operands.
        const size_t blank = line.find(' ');
        const std::string m = line.substr(0, blank);
        const std::string operands = blank == std::string::npos ? "" : line.substr(blank + 1);
        // What is left of the mnemonic after LD, AND or OR goes into the key, so "LD= D000 K3" and
        // "AND= D000 K3" draw the same bits, while another kind of contact on the same operands
        // draws its own.
        const auto condition = [&operands](const std::string& suffix) {
            return suffix == "I" ? Not(ConditionBits(operands))
                                 : ConditionBits(suffix + " " + operands);
        };
        // Tested before the OR prefix below, which would take "ORB" for a contact. The newer block
        // is popped and combined into the one under it.
        if ((m == "ANB" || m == "ORB") && stack.size() >= 2) {
            const Samples b = stack.back();
            stack.pop_back();
            stack.back() = Apply(stack.back(), b, m == "ANB");
        } else if (m == "MPS" && !stack.empty()) {
            // Branch points live on a stack of their own: MPS copies the power there, MRD brings
            // it back and keeps it, MPP brings it back and drops it.
            saved.push_back(stack.back());
        } else if ((m == "MRD" || m == "MPP") && !saved.empty() && !stack.empty()) {
            // Overwrites the top instead of pushing, which discards the contacts the previous
            // branch added in series.
            stack.back() = saved.back();
            if (m == "MPP")
                saved.pop_back();
        } else if (m == "INV" && !stack.empty()) {
            stack.back() = Not(stack.back());
        } else if (m.starts_with("LD")) {
            // Opens a new block and leaves what lies below alone. The result of a finished rung
            // therefore stays under the next one, where it does no harm because outputs read just
            // the top.
            stack.push_back(condition(m.substr(2)));
        } else if ((m == "ANI" || m.starts_with("AND")) && !stack.empty()) {
            stack.back() = Apply(stack.back(), condition(m == "ANI" ? "I" : m.substr(3)), true);
        } else if (m.starts_with("OR") && !stack.empty()) {
            stack.back() = Apply(stack.back(), condition(m.substr(2)), false);
        } else if (m == "END") {
            // Without this branch END would be recorded as an output, as the stack still holds the
            // last rung's power.
            continue;
        } else if (!stack.empty()) {
            // Whatever is no condition or stack instruction counts as an output. The power is not
            // popped, so several outputs in a row see the same value.
            outputs.emplace_back(line, stack.back());
        } else {
            // An instruction that needs power came before any LD; the listing cannot be evaluated.
            return std::nullopt;
        }
    }
    return outputs;
}

// Loads the rows as the current sheet, and they stay loaded afterwards. Callers rely on this when
// they export right after it.
std::vector<std::string> ListingOf(const std::vector<std::string>& rows) {
    LoadSheet(rows);
    return ListingTextLines(CompileListing());
}

// Checks the comparison itself, since the import test below is worth no more than OutputPower's
// ability to tell listings apart.
TEST(PlcopenStylesTest, ListingsOfTheSameLogicAreToldFromOthers) {
    const auto power = [](const std::vector<std::string>& listing) {
        return OutputPower(listing).value();
    };
    // The same OR of three contacts, once as a chain and once with the last two as a block joined
    // by ORB.
    EXPECT_EQ(power({"LD X000", "OR X001", "OR X002", "OUT Y000"}),
              power({"LD X000", "LD X001", "OR X002", "ORB", "OUT Y000"}));
    // The same contacts in another order: with X001 on and X002 off the first listing is dark and
    // the second is lit.
    EXPECT_NE(power({"LD X000", "OR X001", "AND X002", "OUT Y000"}),
              power({"LD X000", "AND X002", "OR X001", "OUT Y000"}));
    EXPECT_NE(power({"LD X000", "OUT Y000"}), power({"LDI X000", "OUT Y000"}));
    // The power is equal here; the output line recorded with it makes the difference.
    EXPECT_NE(power({"LD X000", "OUT Y000"}), power({"LD X000", "OUT Y001"}));
}

TEST(PlcopenStylesTest, SheetsWrittenInOtherToolsStylesImportWithTheirLogic) {
    std::mt19937 random(61131);
    constexpr int kSheets = 600;
    int right = 0;
    int refused = 0;
    int otherLogic = 0;
    int notCompiling = 0;
    for (int i = 0; i < kSheets; ++i) {
        const std::vector<std::string> rows = RandomSeriesParallelSheet(random);
        // This must come before the export, which writes the sheet that ListingOf has just loaded.
        const std::vector<std::string> listing = ListingOf(rows);
        const std::string exported = ExportPlcopen({});
        const PlcopenStyle style = RandomStyle(random);
        const std::string written = RewriteInStyle(exported, style, random);
        std::vector<std::string> back;
        try {
            back = ImportPlcopen(written);
        } catch (const PlcopenRefusal& e) {
            ++refused;
            ADD_FAILURE() << "sheet " << i << " refused: " << e.what() << "\n"
                          << SheetText(rows) << written;
            continue;
        }
        std::vector<std::string> imported;
        try {
            imported = ListingOf(back);
        } catch (const VornletError& e) {
            ++notCompiling;
            ADD_FAILURE() << "sheet " << i << " does not compile: " << e.what() << "\n"
                          << SheetText(back);
            continue;
        }
        // An identical listing needs no evaluation. Otherwise want must hold a value: two listings
        // that cannot be evaluated both give nullopt, and these would compare equal.
        const auto want = OutputPower(listing);
        if (imported == listing || (want && want == OutputPower(imported))) {
            ++right;
        } else {
            ++otherLogic;
            ADD_FAILURE() << "sheet " << i << " imports with other logic:\n"
                          << SheetText(rows) << "\nas\n"
                          << SheetText(back) << "\nlisting\n"
                          << ::testing::PrintToString(listing) << "\nimported\n"
                          << ::testing::PrintToString(imported);
        }
    }
    RecordProperty("right", right);
    // In whole numbers, 600 sheets need at least 594 right ones: 594 * 100 = 59400 = 600 * 99.
    EXPECT_GE(right * 100, kSheets * 99)
        << right << " of " << kSheets << ", " << refused << " refused";
    EXPECT_EQ(otherLogic, 0);
    EXPECT_EQ(notCompiling, 0);
}

// The interface an IEC tool reads: each device once, with its location, type and comment,
// and the body's operands in IEC form.
TEST(PlcopenExportTest, DevicesAreDeclaredAndOperandsWrittenAsIecVariables) {
    LoadSheet(BuildRows({"X000 T000 ~~ {MOV,D000,D001}", "X001 ~~ (T000,K50)",
                         "=C001,K3 ~~ [INC,D002]", "X012 ~~ [SET,S005]"}));
    pugi::xml_document doc;
    doc.load_string(ExportPlcopen({}, {{"X000", {"Start", "Start, \"now\""}}}).c_str());
    std::map<std::string, std::string> declared;
    // Folds each declaration into one text of address, type, device and comment. pugixml gives
    // empty text for missing nodes and attributes, so T000, which has no address, starts with a
    // blank, and "derived" is followed directly by its name attribute, "TON".
    for (const pugi::xpath_node& v : doc.select_nodes("//pou/interface/localVars/variable")) {
        const pugi::xml_node type = v.node().child("type").first_child();
        declared[v.node().attribute("name").value()] =
            std::string(v.node().attribute("address").value()) + " " + type.name() +
            type.attribute("name").value() + " " +
            v.node().select_node("addData/data/*").node().text().get() + " " +
            v.node().select_node("documentation/*").node().text().get();
    }
    // Inputs are numbered in decimal and split into bytes: X012 is byte 12 / 8 = 1, bit 12 % 8 =
    // 4. Timers, counters and S005 have no address and carry their device name as extra data
    // instead.
    const std::map<std::string, std::string> expected = {
        {"Start", "%IX0.0 BOOL  Start, \"now\""},
        {"X001", "%IX0.1 BOOL  "},
        {"X012", "%IX1.4 BOOL  "},
        {"T000", " derivedTON T000 "},
        {"C001", " derivedCTU C001 "},
        {"D000", "%MW0 INT  "},
        {"D001", "%MW1 INT  "},
        {"D002", "%MW2 INT  "},
        {"S005", " BOOL S005 "},
    };
    EXPECT_EQ(declared, expected);
    std::vector<std::string> operands;
    // The XPath union yields attributes as well as elements, so each hit is read according to
    // which of the two it is.
    for (const pugi::xpath_node& text :
         doc.select_nodes("//LD/*/variable | //LD//expression | //LD/block/@typeName | "
                          "//LD/block/@instanceName"))
        operands.emplace_back(text.attribute() ? text.attribute().value()
                                               : text.node().text().get());
    std::sort(operands.begin(), operands.end());
    // INC D002 becomes an ADD of D002 and 1 stored in D002, hence D002 twice. K50 of the timer
    // becomes T#5s, its contact T000.Q, and X000 appears under its declared name.
    EXPECT_EQ(operands, (std::vector<std::string>{"1", "3", "ADD", "C001", "D000", "D001", "D002",
                                                  "D002", "EQ", "MOVE", "S005", "Start", "T#5s",
                                                  "T000", "T000.Q", "TON", "X001", "X012"}));
    // The value stored in D001 must come from the MOVE block's OUT pin, not merely from some
    // element.
    const pugi::xml_node store = doc.select_node("//LD/outVariable[expression='D001']").node();
    const pugi::xml_node move = doc.select_node("//LD/block[@typeName='MOVE']").node();
    EXPECT_STREQ(
        store.child("connectionPointIn").child("connection").attribute("refLocalId").value(),
        move.attribute("localId").value());
    EXPECT_STREQ(
        store.child("connectionPointIn").child("connection").attribute("formalParameter").value(),
        "OUT");
}

// A connection dropped or pointed elsewhere, an element copied: the import refuses or reads
// what is left; it fails with nothing but its refusal, and what it reads compiles.
TEST(PlcopenStylesTest, DamagedNetworksAreRefusedOrRead) {
    std::mt19937 random(4711);
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        LoadSheet(RandomSeriesParallelSheet(random));
        pugi::xml_document doc;
        doc.load_string(RewriteInStyle(ExportPlcopen({}), RandomStyle(random), random).c_str());
        const pugi::xpath_node_set connections = doc.select_nodes("//connection");
        const pugi::xpath_node_set elements = doc.select_nodes("//LD/*");
        // Needs n of at least 1, because n - 1 wraps around for 0.
        const auto pick = [&random](size_t n) {
            return std::uniform_int_distribution<size_t>(0, n - 1)(random);
        };
        pugi::xml_node connection = connections[pick(connections.size())].node();
        switch (pick(3)) {
            case 0:
                connection.parent().remove_child(connection);
                break;
            case 1:
                // The new source is picked from all elements, so it may be the element itself, a
                // later one or the one already connected.
                connection.attribute("refLocalId") =
                    elements[pick(elements.size())].node().attribute("localId").value();
                break;
            default:
                // The copy keeps its localId, so two elements now answer to the same number.
                doc.select_node("//LD").node().append_copy(elements[pick(elements.size())].node());
        }
        std::ostringstream text;
        doc.save(text);
        std::vector<std::string> rows;
        try {
            // Another exception than PlcopenRefusal is not caught here and fails the test.
            rows = ImportPlcopen(text.str());
        } catch (const PlcopenRefusal&) {
            ++refused;
            continue;
        }
        LoadSheet(rows);
        EXPECT_NO_THROW(CompileListing()) << SheetText(rows) << text.str();
    }
    EXPECT_GT(refused, 0);
}

// Export, import and export again: the same document, names and comments included.
TEST(PlcopenRoundTripTest, ExportImportExportGivesTheSameDocument) {
    // The notes cover an empty name, an empty comment, quotes, a line break, XML's special
    // characters and bytes beyond ASCII. "\xb0" and "C" are separate literals because a hex escape
    // would otherwise swallow the C as a digit.
    const DeviceNotes notes = {
        {"X000", {"Start", "Start button, \"green\", on the door"}},
        {"X001", {"", "comment only; with a comma, and\na new line"}},
        {"Y000",
         {"Pump_2_on",
          "caf\xe9"
          " <&> \xb0"
          "C"}},
        {"T000", {"Delay", "5 s after start"}},
        {"C001", {"Parts", ""}},
        {"D000", {"Setpoint", ""}},
        {"M000", {"start", "IEC names ignore case: X000 cannot be called so too"}},
    };
    std::mt19937 random(2027);
    std::vector<std::vector<std::string>> sheets = {
        BuildRows({"X000 X001 ~~ (Y000)", "/M000|", "X001 ~~ (T000,K50)", "T000 ~~ (C001,K10)",
                   "C001 =D000,K3 ~~ {MOV,D000,D001}", "X000 ~~ [INC,D002]",
                   "X001 ~~ {ADD,D000,K7,D003}", "X002 ~~ {ROR,D004,K1}", "X003 ~~ [DEC,D002]"})};
    LoadSheet(sheets[0]);
    DeviceNotes back = ImportPlcopenProgram(ExportPlcopen({}, notes)).devices;
    DeviceNotes expected = notes;
    expected["X000"].name.clear();  // M000, first by device, keeps the name
    for (const auto& [device, note] : expected) {
        EXPECT_EQ(back[device].name, note.name) << device;
        EXPECT_EQ(back[device].comment, note.comment) << device;
    }
    // The lookups above add an empty note for a device that did not come back, and its comparison
    // fails since each expected note has a name or comment. The size then shows devices that came
    // back unasked.
    EXPECT_EQ(back.size(), expected.size());
    for (int i = 0; i < 100; ++i)
        sheets.push_back(RandomSeriesParallelSheet(random));
    for (const auto& rows : sheets) {
        LoadSheet(rows);
        const std::string first = ExportPlcopen({}, notes);
        const PlcopenProgram program = ImportPlcopenProgram(first);
        // The imported rows must replace the sheet first; otherwise the second export would write
        // the original sheet again and prove nothing about the import.
        LoadSheet(program.rows);
        ASSERT_EQ(ExportPlcopen({}, program.devices), first) << SheetText(rows);
    }
}

}  // namespace
}  // namespace vornlet::testing
