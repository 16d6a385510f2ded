// Power flow on small sheets, scan by scan: the sheet is compiled, its listing run by the
// controller's runtime, and every cell's highlight read back as a picture of the rows.
#include <gtest/gtest.h>

#include <sstream>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/CheckedCompile.h"
#include "core/live/LiveSimulation.h"

namespace vornlet::testing {
namespace {

// One scan: the inputs set before it ("X000=1 X001=0") and the picture after it, one text of
// 12 characters per row: '.' dark, '#' lit, '|' dark with a lit link, '+' lit with a lit link.
struct FlowStep {
    std::string inputs;
    std::vector<std::string> picture;
};

struct FlowCase {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<FlowStep> steps;
    friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
};

LiveSimulation Simulated(const std::vector<std::string>& sheet) {
    BuildSheet(sheet);
    return LiveSimulation(ListingTextLines(CompileListing()), LadderSheet, SheetRungs());
}

void SetInputs(LiveSimulation& sim, const std::string& inputs) {
    std::istringstream in(inputs);
    for (std::string step; in >> step;)
        sim.SetInput(std::stoi(step.substr(1, 3)), step.substr(5) == "1");
}

std::vector<std::string> Picture(LiveSimulation& sim) {
    std::vector<std::string> rows;
    for (int r = 0; r < sim.Diagram().RowCount(); ++r) {
        std::string row;
        for (int c = 0; c < ColumnCount; ++c) {
            const CellPower p = sim.Diagram().PowerAt(r, c);
            row += p.lit ? (p.linkLit ? '+' : '#') : (p.linkLit ? '|' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

class PowerFlow : public CompilerTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PowerFlow, ShowsEachScan) {
    LiveSimulation sim = Simulated(GetParam().sheet);
    int scan = 0;
    for (const FlowStep& step : GetParam().steps) {
        SetInputs(sim, step.inputs);
        EXPECT_TRUE(sim.Step().empty());
        EXPECT_EQ(Picture(sim), step.picture) << "scan " << scan;
        ++scan;
    }
}

const std::string kDark = "............";

const FlowCase kFlowCases[] = {
    {"holding_circuit",
     {"X000 /X001 ~~ (Y000)", "Y000|"},
     {
         {"", {".#..........", kDark}},
         {"X000=1", {"############", "+..........."}},
         {"X000=0", {".###########", "+..........."}},
         {"X001=1", {kDark, kDark}},
         {"X001=0", {".#..........", kDark}},
     }},
    {"rising_edge_passes_for_one_scan",
     {"^X000 ~~ (Y000)"},
     {
         {"", {kDark}},
         {"X000=1", {"############"}},
         {"", {kDark}},
         {"X000=0", {kDark}},
     }},
    {"falling_edge_passes_for_one_scan",
     {"_X000 ~~ (Y000)"},
     {
         {"X000=1", {kDark}},
         {"X000=0", {"############"}},
         {"", {kDark}},
     }},
    {"inv_lights_where_its_input_is_dark",
     {"X000 INV ~~ (Y000)"},
     {
         {"", {".###########"}},
         {"X000=1", {"#..........."}},
     }},
    // The INV's branch starts afresh, but carries power only where its start does.
    {"inv_in_a_branch_is_dark_without_power_at_its_start",
     {"X002 X000 INV ~~ (Y000)", "| X001 -|"},
     {
         {"", {kDark, kDark}},
         {"X002=1", {"#.##########", "|.|........."}},
         {"X000=1", {"##..........", "|..........."}},
         {"X001=1", {"##.#########", "|#+........."}},
     }},
    {"mc_zone_governs_the_coils_up_to_its_mcr",
     {"X000 ~~ [MC,N0]", "X001 ~~ (Y000)", "/X007 ~~ [MCR,N0]", "X001 ~~ (Y001)"},
     {
         {"X001=1", {kDark, "###########.", "###########.", "############"}},
         {"X000=1", {"############", "############", "############", "############"}},
     }},
    {"compare_contact_reads_the_registers",
     {"=D000,K0 ~~ (Y000)", ">=T000,K2 ~~ (Y001)"},
     {
         {"", {"############", kDark}},
     }},
};

INSTANTIATE_TEST_SUITE_P(Sheets, PowerFlow, ::testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LiveSimulationTest : public CompilerTest {};

// The timer counts 100 ms per scan while its coil is powered; its contact closes in the scan
// in which the value reaches the set value, and the contact's rung sees it in that scan.
TEST_F(LiveSimulationTest, TimerReachesItsValueAfterTheRightNumberOfScans) {
    LiveSimulation sim = Simulated({"X000 ~~ (T000,K3)", "T000 ~~ (Y001)"});
    sim.SetInput(0, true);
    const std::vector<std::string> running = {"############", kDark};
    const std::vector<std::string> reached = {"############", "############"};
    for (int scan = 0; scan < 4; ++scan) {
        sim.Step();
        EXPECT_EQ(OperandValue(sim.Image(), "T000"), scan + 1) << scan;
        EXPECT_EQ(Picture(sim), scan < 2 ? running : reached) << scan;
    }
    sim.SetInput(0, false);
    sim.Step();
    EXPECT_EQ(OperandValue(sim.Image(), "T000"), 0);
    EXPECT_EQ(Picture(sim), (std::vector<std::string>{kDark, kDark}));
}

TEST_F(LiveSimulationTest, RegisterSetBetweenScansShowsAtOnce) {
    LiveSimulation sim = Simulated({"=D000,K0 ~~ (Y000)"});
    sim.Step();
    ASSERT_TRUE(sim.Diagram().PowerAt(0, 0).lit);
    sim.SetRegister(0, 5);
    EXPECT_EQ(OperandValue(sim.Image(), "D000"), 5);
    EXPECT_FALSE(sim.Diagram().PowerAt(0, 0).lit);
    // The diagram reads the image as it is now: no power reaches the coil, although Y000
    // keeps the last scan's result until the next scan.
    EXPECT_FALSE(sim.Diagram().PowerAt(0, 11).lit);
    EXPECT_TRUE(sim.Image().Bit(DeviceType::Y, 0));
    sim.Step();
    EXPECT_FALSE(sim.Image().Bit(DeviceType::Y, 0));
}

TEST_F(LiveSimulationTest, ResetClearsDevicesInputsForcesAndHistory) {
    LiveSimulation sim = Simulated({"X000 /X001 ~~ (Y000)", "Y000|", "X003 ~~ (Y001)"});
    EXPECT_EQ(sim.Inputs(), (std::vector<int>{0, 1, 3}));
    sim.ToggleInput(0);
    sim.Step();
    sim.ToggleInput(0);
    sim.Step();
    ASSERT_TRUE(sim.Image().Bit(DeviceType::Y, 0));
    EXPECT_TRUE(sim.Forced(0));
    EXPECT_FALSE(sim.InputOn(0));
    EXPECT_EQ(sim.History().size(), 2u);

    sim.Reset();
    EXPECT_FALSE(sim.Image().Bit(DeviceType::Y, 0));
    EXPECT_FALSE(sim.Forced(0));
    EXPECT_EQ(sim.ScanCount(), 0);
    EXPECT_TRUE(sim.History().empty());
    sim.Step();
    EXPECT_FALSE(sim.Image().Bit(DeviceType::Y, 0));
}

TEST_F(LiveSimulationTest, HistoryKeepsTheLastScans) {
    LiveSimulation sim = Simulated({"X000 ~~ (Y000)"});
    for (size_t scan = 0; scan < LiveSimulation::kHistoryScans + 5; ++scan) {
        sim.SetInput(0, scan % 2 == 1);
        sim.Step();
    }
    ASSERT_EQ(sim.History().size(), LiveSimulation::kHistoryScans);
    // Scan 5 is the oldest kept; odd scans have the input on.
    EXPECT_TRUE(sim.History().front().Bit(DeviceType::Y, 0));
    EXPECT_FALSE(sim.History().back().Bit(DeviceType::Y, 0));
}

TEST(OperandValueTest, NamesConstantsRegistersAndCurrentValues) {
    DeviceImage image;
    image.words[static_cast<size_t>(WordIndex({DeviceType::D, 7}))] = -12;
    image.words[static_cast<size_t>(WordIndex({DeviceType::C, 2}))] = 9;
    EXPECT_EQ(OperandValue(image, "D007"), -12);
    EXPECT_EQ(OperandValue(image, "C002"), 9);
    EXPECT_EQ(OperandValue(image, "K-3"), -3);
    EXPECT_EQ(OperandValue(image, "X000"), std::nullopt);
    EXPECT_EQ(OperandValue(image, "q12"), std::nullopt);
}

// What a watched controller's image lets a cell show: the diagram lit it (and its link) for
// the image in which only the devices named are on.
struct MonitoredCase {
    const char* name;
    std::string cell;
    const char* on;  // the one device on in the image, or ""
    bool runsListing;
    CellPower shown;
};

const MonitoredCase kMonitoredCases[] = {
    {"a coil whose device is off, lit by the diagram",
     FormatCell(ElementKind::Coil, false, {"Y000"}),
     "",
     true,
     {false, true}},
    {"a coil whose device is off, another program",
     FormatCell(ElementKind::Coil, false, {"Y000"}),
     "",
     false,
     {false, false}},
    {"a coil whose device is on",
     FormatCell(ElementKind::Coil, false, {"M010"}),
     "M010",
     false,
     {true, false}},
    {"a timer coil shows its contact",
     FormatCell(ElementKind::Coil, false, {"T003", "K20"}),
     "T003",
     false,
     {true, false}},
    {"a counter coil whose contact is off",
     FormatCell(ElementKind::Coil, false, {"C001", "K5"}),
     "Y000",
     true,
     {false, true}},
    {"a contact, this listing",
     FormatCell(ElementKind::NormallyOpen, true, {"X000"}),
     "X000",
     true,
     {true, true}},
    {"a contact, another program: no link",
     FormatCell(ElementKind::NormallyOpen, true, {"X000"}),
     "X000",
     false,
     {true, false}},
    {"a compare contact, another program",
     FormatCell(ElementKind::CompareEqual, false, {"D000", "K0"}),
     "",
     false,
     {true, false}},
    {"a wire, this listing",
     FormatCell(ElementKind::HorizontalLine, false, {}),
     "",
     true,
     {true, true}},
    {"a wire, another program",
     FormatCell(ElementKind::HorizontalLine, false, {}),
     "",
     false,
     {false, false}},
    {"an INV, another program",
     FormatCell(ElementKind::Inverter, false, {}),
     "",
     false,
     {false, false}},
    {"an instruction, another program",
     FormatCell(ElementKind::OutputInstruction, false, {"SET", "Y000"}),
     "Y000",
     false,
     {false, false}},
    {"a function box, this listing",
     FormatCell(ElementKind::FunctionBox, false, {"MOV", "K1", "D000"}),
     "",
     true,
     {true, true}},
    {"a function box, another program",
     FormatCell(ElementKind::FunctionBox, false, {"MOV", "K1", "D000"}),
     "",
     false,
     {false, false}},
};

TEST(MonitoredPowerTest, LightsOnlyWhatTheImageAndTheProgramRunSay) {
    for (const MonitoredCase& c : kMonitoredCases) {
        SCOPED_TRACE(c.name);
        DeviceImage image;
        if (*c.on != 0) {
            const Operand device = *ParseOperand(c.on).operand;
            image.bits[static_cast<size_t>(BitIndex(device))] = 1;
        }
        const Cell cell = ParsePlainCell(c.cell);
        EXPECT_EQ(MonitoredPower({true, true}, cell, image, c.runsListing), c.shown);
    }
}

}  // namespace
}  // namespace vornlet::testing
