// vornletc simulate against the drawing: random sheets of rungs on inputs and auxiliary
// relays, their listings run by the real program for random input scripts, and the same scans
// worked out from each drawn rung's power flow, rung after rung.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "RungTruth.h"
#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

constexpr int kScans = 40;

struct DrawnRung {
    std::vector<std::string> rows;
    std::vector<std::pair<std::string, TruthTable>> outputs;  // device, its power
    std::map<std::string, int> conditions;                    // "device X000" -> index
};

class RandomSheet {
public:
    explicit RandomSheet(unsigned seed) : rng_(seed) {}

    // Rows of a rung whose coils write none of the devices its contacts read, so that the
    // order of its outputs cannot matter.
    std::vector<std::string> Rung() {
        const int height = 1 + Pick(3);
        const std::string coilBank = Pick(2) ? "Y" : "M";
        const int readBase = coilBank == "M" ? 4 * Pick(2) : 0;
        std::vector<std::string> rows;
        for (int r = 0; r < height; ++r) {
            std::string row;
            for (int c = 0; c < 12; ++c) {
                std::string token;
                if (c == 11) {
                    token = Pick(3) ? "(" + coilBank + "00" +
                                          std::to_string(Pick(4) + 4 - readBase) + ")"
                                    : ".";
                } else {
                    const int roll = Pick(10);
                    const std::string device = Pick(4) ? "X00" + std::to_string(Pick(4))
                                                       : "M00" + std::to_string(readBase + Pick(4));
                    token = roll < 1 ? "." : roll < 7 ? "-" : (roll < 9 ? "" : "/") + device;
                }
                if (r > 0 && c < 11 && Pick(4) == 0)
                    token = token == "." ? "|" : token + "|";
                row += (c ? " " : "") + token;
            }
            rows.push_back(row);
        }
        return rows;
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

::testing::AssertionResult Compiles(const std::vector<std::string>& rows) {
    StartSheetModule();
    StartCompilerModule();
    PutRows(rows);
    try {
        CompileListing();
        return ::testing::AssertionSuccess();
    } catch (const VornletError& e) {
        return ::testing::AssertionFailure() << e.what();
    }
}

// The rung's meaning when the drawing has one reading; no value otherwise.
std::optional<DrawnRung> Meaning(const std::vector<std::string>& rows) {
    Conditions forwardConditions(8);
    Conditions bothConditions(8);
    const OutputValues forward = GridPower(rows, forwardConditions, false);
    const OutputValues both = GridPower(rows, bothConditions, true);
    DrawnRung rung{rows, {}, forwardConditions.Index()};
    for (size_t k = 0; k < forward.size(); ++k) {
        if (!(forward[k].second == both[k].second))
            return std::nullopt;
        rung.outputs.emplace_back(forward[k].first.substr(4), forward[k].second);
    }
    return rung;
}

// The scans worked out from the drawings: the change lines vornletc simulate must print.
std::string ExpectedChanges(const std::vector<DrawnRung>& rungs,
                            const std::vector<std::map<std::string, bool>>& inputs) {
    std::map<std::string, bool> devices;  // ordered: M before Y, so kept apart below
    std::map<std::string, bool> before;
    std::string text;
    for (int scan = 0; scan < kScans; ++scan) {
        for (const auto& [device, on] : inputs[static_cast<size_t>(scan)])
            devices[device] = on;
        for (const auto& rung : rungs) {
            uint64_t assignment = 0;
            for (const auto& [key, index] : rung.conditions) {
                if (devices[key.substr(7)])
                    assignment |= uint64_t{1} << index;
            }
            for (const auto& [device, power] : rung.outputs)
                devices[device] = power.At(assignment);
        }
        for (const char bank : {'Y', 'M'}) {
            for (const auto& [device, on] : devices) {
                if (device[0] == bank && on != before[device])
                    text += std::to_string(scan) + " " + device + " " + (on ? "1" : "0") + "\n";
            }
        }
        before = devices;
    }
    return text;
}

TEST(SimulateMeaningTest, SimulatedListingsGiveWhatTheDrawnRungsMean) {
    RandomSheet random(20261223);
    TempFolder folder;
    int simulated = 0;
    // Sheets whose outputs never change prove nothing and are drawn again.
    for (int sheet = 0; sheet < 100 && simulated < 12; ++sheet) {
        std::vector<std::string> rows;
        std::vector<DrawnRung> rungs;
        while (rungs.size() < 6) {
            const std::vector<std::string> rung = BuildRows(random.Rung());
            const auto meaning = Meaning(rung);
            if (!meaning || meaning->outputs.empty())
                continue;
            // A blank line keeps each drawing a rung of its own.
            std::vector<std::string> longer = rows;
            longer.insert(longer.end(), rung.begin(), rung.end());
            longer.push_back(BuildRow(""));
            if (!Compiles(longer))
                continue;
            rungs.push_back(*meaning);
            rows = std::move(longer);
        }
        ASSERT_TRUE(Compiles(rows));
        std::vector<std::map<std::string, bool>> inputs(kScans);
        std::string script;
        for (int scan = 0; scan < kScans; ++scan) {
            for (int x = 0; x < 4; ++x) {
                if (random.Pick(4) == 0) {
                    const bool on = random.Pick(2) == 1;
                    inputs[static_cast<size_t>(scan)]["X00" + std::to_string(x)] = on;
                    script +=
                        std::to_string(scan) + " X00" + std::to_string(x) + (on ? " 1\n" : " 0\n");
                }
            }
        }
        const std::string expected = ExpectedChanges(rungs, inputs);
        if (expected.empty())
            continue;
        WriteBytes(folder / "rows", SheetText(rows));
        WriteBytes(folder / "script", script);
        const VornletcRun run =
            RunVornletc(folder, {"simulate", "--rows", folder / "rows", "--scans",
                                 std::to_string(kScans), "--inputs", folder / "script"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, expected) << ::testing::PrintToString(rows);
        ++simulated;
    }
    EXPECT_EQ(simulated, 12);
}

// The command line's own edges: the longest scan a setting takes, and a listing whose block is
// never joined, refused before any scan.
TEST(SimulateListingTest, LongestScanHoldsTheTimerAndAnOpenBlockIsRefused) {
    TempFolder folder;
    WriteBytes(folder / "timer.txt", "LD X000\nOUT T000 K5\nMOV T000 D000\nEND\n");
    WriteBytes(folder / "script", "0 X000 1\n");
    const VornletcRun timer =
        RunVornletc(folder, {"simulate", "--listing", folder / "timer.txt", "--scans", "5",
                             "--scan-ms", "2147483647", "--inputs", folder / "script"});
    EXPECT_EQ(timer.status, 0) << timer.err;
    EXPECT_EQ(timer.out, "0 T000 1\n0 D000 32767\n");
    EXPECT_EQ(timer.err, "");

    WriteBytes(folder / "open.txt", "LD X000\nLD X001\nOUT Y000\nEND\n");
    const VornletcRun open = RunVornletc(folder, {"simulate", "--listing", folder / "open.txt"});
    EXPECT_EQ(open.status, 1);
    EXPECT_EQ(open.out, "");
    EXPECT_EQ(open.err, "line 3: the block loaded at line 2 is not closed by ANB or ORB\n");
}

}  // namespace
}  // namespace vornlet::testing
