// The IEC instruction list of a listing: a golden program, the refusals, and a property over
// random series-parallel sheets: a small IL evaluator, written apart from the exporter, computes
// every output of the IL over all assignments, and it must equal what the listing computes
// (which the compiler's check has proved equal to the rung's meaning).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "CompilerTestSupport.h"
#include "RungTruth.h"
#include "SeriesParallelSheets.h"
#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/compiler/CheckedCompile.h"
#include "core/exchange/IecDevices.h"
#include "core/exchange/InstructionList.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::testing {
namespace {

// One store of the IL: ST, S or R, its target and the result stored.
struct Event {
    std::string op;
    std::string target;
    // Holds the value under every assignment of the conditions, so one comparison of tables covers
    // all input combinations.
    TruthTable value;
};

// Runs the body of an IL program symbolically: the current result is a truth table, a word
// operand (before a comparison), or unknown (an instance output or a memory it does not
// model). An edge contact reads the condition of its device's edge, named by the load that
// sampled it. Jumps are not taken: the code they skip only touches words. Pulse numbers are
// dropped from targets.
class IlEvaluator {
public:
    // Keeps a reference, so the Conditions must outlive the evaluator. The test passes the same
    // object to RunListing, because tables from the two sides are comparable only if they share
    // their conditions.
    IlEvaluator(Conditions& conditions, std::map<std::string, std::string> devices)
        : conditions_(conditions), devices_(std::move(devices)) {}

    // Feeds the program to Step line by line and returns the stores in program order. The state
    // lives in members and is not reset here, so an evaluator is meant for one program.
    std::vector<Event> Run(const std::string& program) {
        std::istringstream in(program);
        bool body = false;
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> w = Words(line);
            if (w.empty() || w[0] == "PROGRAM" || w[0] == "END_PROGRAM")
                continue;
            if (w[0] == "VAR" || w[0] == "END_VAR") {
                body = w[0] == "END_VAR";
                continue;
            }
            // Skips declarations such as "T000 : TON;". A program without a VAR block never sets
            // body, which does no harm: a call contains " := ", not " : ".
            if (!body && line.find(" : ") != std::string::npos)
                continue;
            // Drops a label so that the instruction behind it still runs: "L0: LD EN" is executed
            // as LD EN.
            if (w[0].back() == ':')
                w.erase(w.begin());
            Step(w, line);
        }
        return events_;
    }

private:
    struct Value {
        std::optional<TruthTable> bit;
        std::string word;  // set while the result is a word
    };

    Value Operand(const std::string& operand) {
        if (operand == "TRUE")
            return {conditions_.True(), ""};
        if (operand.ends_with("_LAST"))
            return {std::nullopt, ""};
        if (const auto it = stored_.find(operand); it != stored_.end())
            return {it->second, ""};
        if (const auto it = edges_.find(operand); it != edges_.end())
            return {conditions_.Of(it->second), ""};
        if (operand.size() > 2 && operand.substr(operand.size() - 2) == ".Q" &&
            !devices_.contains(operand))
            return {std::nullopt, ""};
        return {conditions_.Of("device " + devices_.at(operand)), ""};
    }

    static std::string Plain(std::string target) {
        if (target.starts_with("PULSE"))
            return "PULSE" + target.substr(target.find('_'));
        return target;
    }

    // An unknown side makes the result unknown, so a guess can never reach a store. Apart from
    // AND, the operator is treated as OR.
    void Combine(const std::string& op, const Value& v) {
        if (!cr_.bit || !v.bit) {
            cr_ = {std::nullopt, ""};
            return;
        }
        cr_.bit = op == "AND" ? *cr_.bit & *v.bit : *cr_.bit | *v.bit;
    }

    void Step(const std::vector<std::string>& w, const std::string& line) {
        static const std::map<std::string, std::string> compares = {
            {"EQ", "="}, {"GT", ">"}, {"LT", "<"}, {"NE", "<>"}, {"LE", "<="}, {"GE", ">="}};
        const std::string& m = w[0];
        const std::string arg = w.size() > 1 ? w[1] : "";
        if (m == "LD" || m == "LDN") {
            lastLoad_ = arg;
            lastLoadNegated_ = m == "LDN";
            cr_ = devices_.contains(arg) && arg[0] == '%' && arg[2] == 'W'
                      ? Value{std::nullopt, arg}
                  : std::isdigit(static_cast<unsigned char>(arg[0])) ? Value{std::nullopt, arg}
                                                                     : Operand(arg);
            if (m == "LDN" && cr_.bit)
                cr_.bit = !*cr_.bit;
        } else if (m == "AND" || m == "OR" || m == "ANDN" || m == "ORN") {
            if (!cr_.word.empty()) {
                cr_.word = "(word)";  // word arithmetic
                return;
            }
            Value v = Operand(arg);
            if (m.back() == 'N' && v.bit)
                v.bit = !*v.bit;
            Combine(m.substr(0, m.back() == 'N' ? m.size() - 1 : m.size()), v);
        } else if (m == "AND(" || m == "OR(") {
            open_.emplace_back(m.substr(0, m.size() - 1), cr_);
            cr_ = arg[0] == '%' && arg[2] == 'W' ? Value{std::nullopt, arg} : Operand(arg);
        } else if (m == ")") {
            const auto [op, saved] = open_.back();
            open_.pop_back();
            const Value inner = cr_;
            cr_ = saved;
            Combine(op, inner);
        } else if (m == "NOT") {
            if (cr_.bit)
                cr_.bit = !*cr_.bit;
        } else if (compares.contains(m)) {
            cr_ = {conditions_.Of(compares.at(m) + " " + devices_.at(cr_.word) + " " +
                                  devices_.at(arg)),
                   ""};
        } else if (m == "ST" && arg.starts_with("EDGE") && !arg.ends_with("_LAST")) {
            edges_[arg] = (lastLoadNegated_ ? "F " : "P ") + devices_.at(lastLoad_);
        } else if (m == "ST" || m == "S" || m == "R") {
            if (!cr_.bit)
                return;
            if (!arg.ends_with("_LAST"))
                stored_[arg] = *cr_.bit;
            if (!arg.starts_with("MPS") && !arg.starts_with("EDGE") && arg != "HELD")
                events_.push_back({m, Plain(arg), *cr_.bit});
        } else if (m == "CAL") {
            const size_t open = line.find('(');
            const size_t assign = line.find(":= ");
            if (open != std::string::npos && line.find("CLK") != std::string::npos) {
                const std::string instance = Words(line.substr(0, open))[1];
                const std::string clk = line.substr(assign + 3, line.find(')') - assign - 3);
                edges_[instance + ".Q"] = (instance[0] == 'R' ? "P " : "F ") + devices_.at(clk);
            }
        } else if (m == "ADD" || m == "SUB" || m == "MUL" || m == "DIV" || m == "XOR" ||
                   m == "ROR" || m == "ROL" || m == "SHR" || m == "SHL") {
            cr_.word = "(word)";
        } else if (m != "JMPCN") {
            ADD_FAILURE() << "unknown IL line: " << line;
        }
    }

    Conditions& conditions_;
    std::map<std::string, std::string> devices_;  // IEC operand -> Vornlet operand
    std::map<std::string, TruthTable> stored_;
    std::map<std::string, std::string> edges_;  // EDGEn (or RTn.Q) -> its condition key
    std::string lastLoad_;                      // the operand of the last LD or LDN
    bool lastLoadNegated_ = false;
    std::vector<std::pair<std::string, Value>> open_;
    Value cr_;
    std::vector<Event> events_;
};

// The IEC names of every operand the listing uses, mapped back to the operand.
std::map<std::string, std::string> DeviceNames(const std::vector<std::string>& listing) {
    std::map<std::string, std::string> names;
    for (const std::string& line : listing) {
        const std::vector<std::string> w = Words(line);
        // Starts at 1 to skip the mnemonic. An operand with neither a bit nor a word form adds
        // nothing.
        for (size_t i = 1; i < w.size(); ++i) {
            if (const auto bit = IecBitOperand(w[i]))
                names[*bit] = w[i];
            if (const auto word = IecWordOperand(w[i]))
                names[*word] = w[i];
        }
    }
    return names;
}

// The store an output of the listing becomes.
std::pair<std::string, std::string> ExpectedStore(const std::string& output) {
    const std::vector<std::string> w = Words(output);
    if (w[0] == "OUT" && (IsTimerDevice(w[1]) || IsCounterDevice(w[1])))
        return {"ST", w[1] + (IsTimerDevice(w[1]) ? ".IN" : ".CU")};
    if (w[0] == "OUT")
        return {"ST", *IecBitOperand(w[1])};
    if (w[0] == "SET" || w[0] == "RST")
        return {w[0] == "SET" ? "S" : "R", *IecBitOperand(w[1])};
    if (w[0] == "PLS" || w[0] == "PLF")
        return {"ST", "PULSE_LAST"};
    return {"ST", "EN"};
}

TEST(InstructionListTest, EveryOutputOfRandomSheetsComputesWhatTheListingComputes) {
    std::mt19937 random(61131);
    int checked = 0;
    int secondCoils = 0;
    for (int n = 0; n < 200; ++n) {
        StartSheetModule();
        StartCompilerModule();
        const std::vector<std::string> rows = RandomSeriesParallelSheet(random, 2);
        // The truth tables hold every assignment: a few conditions only.
        if (CountConditions(rows) > 12)
            continue;
        PutRows(rows);
        const Listing compiled = CompileListing();
        std::vector<std::string> listing = ListingTextLines(compiled);
        listing.pop_back();
        std::string il;
        try {
            il = InstructionListText(listing, "P");
        } catch (const InstructionListError& e) {
            // Two coils on one counter or timer: the one refusal a sheet here can meet.
            EXPECT_NE(std::string(e.what()).find("a second coil of"), std::string::npos);
            EXPECT_THROW(InstructionListText(compiled.statements, "P"), InstructionListError);
            ++secondCoils;
            continue;
        }
        // The compiled statements, read as the words they print, give the same program.
        EXPECT_EQ(InstructionListText(compiled.statements, "P"), il);
        Conditions conditions(CountConditions(rows));
        OutputValues expected;
        ASSERT_TRUE(RunListing(listing, conditions, expected));
        IlEvaluator evaluator(conditions, DeviceNames(listing));
        // A PLS or PLF also stores its pulse, which the evaluator does not model (unknown,
        // it is no event); the result it stores in its memory is.
        const std::vector<Event> events = evaluator.Run(il);
        ASSERT_EQ(events.size(), expected.size()) << il;
        ++checked;
        for (size_t i = 0; i < events.size(); ++i) {
            const auto [op, target] = ExpectedStore(expected[i].first);
            EXPECT_EQ(events[i].op, op) << expected[i].first << "\n" << il;
            EXPECT_EQ(events[i].target, target) << expected[i].first << "\n" << il;
            EXPECT_TRUE(events[i].value == expected[i].second) << expected[i].first << "\n" << il;
        }
    }
    // The seed's sheets with few enough conditions for the truth tables.
    EXPECT_EQ(checked + secondCoils, 163);
    EXPECT_EQ(secondCoils, 1);
}

class InstructionListGoldenTest : public CompilerTest {};

TEST_F(InstructionListGoldenTest, BlocksOutputStackEdgesTimersAndFunctionBoxes) {
    BuildSheet({"X000 ^X001 ~~ (Y000)", "/M002|", "", "X003 >=D001,K7 ~~ (T000,K50)",
                "X004| ~~ {ADD,D001,D002,D003}", "", "X005 ~~ [SET,Y001]", "| X006 ~~ (Y002)"});
    const std::string il = InstructionListText(CompileListing().statements, "main");
    EXPECT_EQ(il,
              "PROGRAM main\n"
              "VAR\n"
              "    EDGE0 : BOOL;\n"
              "    EDGE0_LAST : BOOL := FALSE;\n"
              "    EN : BOOL;\n"
              "    MPS1 : BOOL;\n"
              "    T000 : TON;\n"
              "END_VAR\n"
              "    LD %IX0.1\n"
              "    ANDN EDGE0_LAST\n"
              "    ST EDGE0\n"
              "    LD %IX0.1\n"
              "    ST EDGE0_LAST\n"
              "    LD %IX0.0\n"
              "    ORN %MX0.2\n"
              "    AND EDGE0\n"
              "    ST %QX0.0\n"
              "    LD %IX0.3\n"
              "    OR %IX0.4\n"
              "    ST MPS1\n"
              "    AND( %MW1\n"
              "    GE 7\n"
              "    )\n"
              "    ST T000.IN\n"
              "    CAL T000(PT := T#4900ms)\n"
              "    LD T000.IN\n"
              "    LD MPS1\n"
              "    ST EN\n"
              "    JMPCN L0\n"
              "    LD %MW1\n"
              "    ADD %MW2\n"
              "    ST %MW3\n"
              "    L0: LD EN\n"
              "    LD %IX0.5\n"
              "    ST MPS1\n"
              "    S %QX0.1\n"
              "    LD MPS1\n"
              "    AND %IX0.6\n"
              "    ST %QX0.2\n"
              "END_PROGRAM\n");
}

// An edge sampled after the output that wrote its relay, the result kept across the sample;
// a timer's set value in D; pulses against their own memories.
TEST_F(InstructionListGoldenTest, EdgesAfterAnOutputSetValueInDAndPulses) {
    const std::string il = InstructionListText(
        {"LD X000", "OUT M000", "ANDF M000", "OUT Y000", "LD X001", "OUT T001 D002", "LD X002",
         "PLF Y003", "AND X003", "PLS M004", "ADD D001 K-3 D001", "END"},
        "edges");
    EXPECT_EQ(il,
              "PROGRAM edges\n"
              "VAR\n"
              "    EDGE0 : BOOL;\n"
              "    EDGE0_LAST : BOOL := FALSE;\n"
              "    EN : BOOL;\n"
              "    HELD : BOOL;\n"
              "    PULSE0_LAST : BOOL := FALSE;\n"
              "    PULSE1_LAST : BOOL := FALSE;\n"
              "    T001 : TON;\n"
              "END_VAR\n"
              "    LD %IX0.0\n"
              "    ST %MX0.0\n"
              "    ST HELD\n"
              "    LDN %MX0.0\n"
              "    AND EDGE0_LAST\n"
              "    ST EDGE0\n"
              "    LD %MX0.0\n"
              "    ST EDGE0_LAST\n"
              "    LD HELD\n"
              "    AND EDGE0\n"
              "    ST %QX0.0\n"
              "    LD %IX0.1\n"
              "    ST T001.IN\n"
              "    LD T#100ms\n"
              "    MUL %MW2\n"
              "    SUB T#100ms\n"
              "    MAX T#0ms\n"
              "    ST T001.PT\n"
              "    CAL T001\n"
              "    LD T001.IN\n"
              "    LD %IX0.2\n"
              "    ST HELD\n"
              "    NOT\n"
              "    AND PULSE0_LAST\n"
              "    ST %QX0.3\n"
              "    LD HELD\n"
              "    ST PULSE0_LAST\n"
              "    AND %IX0.3\n"
              "    ST HELD\n"
              "    ANDN PULSE1_LAST\n"
              "    ST %MX0.4\n"
              "    LD HELD\n"
              "    ST PULSE1_LAST\n"
              "    ST EN\n"
              "    JMPCN L0\n"
              "    LD %MW1\n"
              "    ADD -3\n"
              "    ST %MW1\n"
              "    L0: LD EN\n"
              "END_PROGRAM\n");
}

TEST(InstructionListRefusalTest, AStatementWithoutAnIlFormIsNamed) {
    try {
        InstructionListText({"LD X000", "MC N0 M100", "END"}, "main");
        FAIL() << "written";
    } catch (const InstructionListError& e) {
        // Statements are counted from 0: LD X000 is statement 0 and MC is statement 1.
        EXPECT_STREQ(e.what(), "statement 1 (MC N0 M100): no IEC instruction list form");
    }
}

TEST(InstructionListRefusalTest, ASecondCoilOfATimerOrCounterIsNamed) {
    // The controller keeps the edge of each coil apart, an IEC instance has one.
    for (const char* device : {"C001", "T002"}) {
        const std::string coil = std::string("OUT ") + device + " K3";
        try {
            InstructionListText({"LD X000", coil, "LD X001", coil, "END"}, "main");
            ADD_FAILURE() << device << " written";
        } catch (const InstructionListError& e) {
            EXPECT_EQ(std::string(e.what()), "statement 3 (" + coil + "): a second coil of " +
                                                 device + " has no IL form here");
        }
    }
}

TEST(ExportIlCommandTest, WritesTheProgramNamedAfterTheFileOrRefusesTheRung) {
    TempFolder folder;
    WriteBytes(folder / "mix-1.txt", LadderFileBytes(BuildRows({"X000 /X001 ~~ (Y000)"})));
    const VornletcRun run =
        RunVornletc(folder, {"export", "--il", folder / "mix-1.txt", folder / "mix.il"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The program name comes from the ladder file, not from mix.il, and the hyphen becomes an
    // underscore because an IEC identifier cannot contain one. Nothing needs declaring here, so
    // there is no VAR block.
    EXPECT_EQ(ReadBytes(folder / "mix.il"),
              "PROGRAM mix_1\n    LD %IX0.0\n    ANDN %IX0.1\n    ST %QX0.0\nEND_PROGRAM\n");

    // The dot leaves a gap between the contact and the wire. The export must report failure and
    // leave no output file behind.
    WriteBytes(folder / "gap.txt", LadderFileBytes(BuildRows({"X000 . ~~ (Y000)"})));
    const VornletcRun gap =
        RunVornletc(folder, {"export", "--il", folder / "gap.txt", folder / "gap.il"});
    EXPECT_EQ(gap.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "gap.il"));
}

// --scan-ms names the scan time the timers are written for: the set value less one scan, at
// least 0; beyond the longest set value a register's is 0 too. Below 1 ms is wrong usage.
TEST(ExportIlCommandTest, TimersAreWrittenForTheScanTimeGiven) {
    TempFolder folder;
    WriteBytes(folder / "t.txt",
               LadderFileBytes(
                   BuildRows({"X000 ~~ (T000,K50)", "X001 ~~ (T001,K1)", "X002 ~~ (T002,D007)"})));
    const auto calls = [&](const std::vector<std::string>& scanMs) {
        std::vector<std::string> args = {"export", "--il", folder / "t.txt", folder / "t.il"};
        args.insert(args.end(), scanMs.begin(), scanMs.end());
        const VornletcRun run = RunVornletc(folder, args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string lines;
        std::istringstream in(ReadBytes(folder / "t.il"));
        for (std::string line; std::getline(in, line);) {
            if (line.find("CAL") != std::string::npos || line.find("T#") != std::string::npos)
                lines += line.substr(4) + "\n";
        }
        return lines;
    };
    EXPECT_EQ(calls({}),
              "CAL T000(PT := T#4900ms)\nCAL T001(PT := T#0ms)\nLD T#100ms\nSUB T#100ms\n"
              "MAX T#0ms\nCAL T002\n");
    EXPECT_EQ(calls({"--scan-ms", "250"}),
              "CAL T000(PT := T#4750ms)\nCAL T001(PT := T#0ms)\nLD T#100ms\nSUB T#250ms\n"
              "MAX T#0ms\nCAL T002\n");
    EXPECT_EQ(calls({"--scan-ms", "3276701"}),
              "CAL T000(PT := T#0ms)\nCAL T001(PT := T#0ms)\nCAL T002(PT := T#0ms)\n");
    for (const char* wrong : {"0", "-5", "x"}) {
        const VornletcRun run = RunVornletc(
            folder, {"export", "--il", folder / "t.txt", folder / "u.il", "--scan-ms", wrong});
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_FALSE(std::filesystem::exists(folder / "u.il")) << wrong;
    }
}

}  // namespace
}  // namespace vornlet::testing
