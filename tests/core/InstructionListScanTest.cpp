// The instruction list run against the controller: a listing is loaded into the controller's
// runtime and its IL run by the tests' own IEC interpreter, both fed the same inputs, and
// every device the listing uses must hold the same value after every scan. Random listings
// (written to put edges on devices their own rung wrote) and compiled random sheets, then the
// cases one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <sstream>

#include "CompilerTestSupport.h"
#include "IlInterpreter.h"
#include "SeriesParallelSheets.h"
#include "SheetTestAccess.h"
#include "core/compiler/CheckedCompile.h"
#include "core/exchange/IecDevices.h"
#include "core/exchange/InstructionList.h"
#include "core/plc/PlcProgram.h"
#include "core/plc/PlcRuntime.h"
#include "core/plc/Simulation.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::testing {
namespace {

std::vector<std::string> Listing(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(" / ", start)) != std::string::npos; start = at + 3)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Every device of the listing that a scan can change, with the IL variable that holds it.
std::vector<std::pair<Operand, std::string>> WatchedDevices(
    const std::vector<std::string>& listing) {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<Operand, std::string>> devices;
    for (const std::string& line : listing) {
        const std::vector<std::string> w = Words(line);
        for (size_t k = 1; k < w.size(); ++k) {
            const OperandParse parsed = ParseOperand(w[k]);
            if (!parsed.operand)
                continue;
            const Operand d = *parsed.operand;
            const auto iec = d.type == DeviceType::D ? IecWordOperand(w[k]) : IecBitOperand(w[k]);
            if (d.type == DeviceType::X || d.type == DeviceType::K || !iec)
                continue;
            if (seen.insert({static_cast<int>(d.type), d.value}).second)
                devices.emplace_back(d, *iec);
        }
    }
    return devices;
}

int ControllerValue(const DeviceImage& image, const Operand& d) {
    return d.type == DeviceType::D ? image.Word(d.type, d.value) : image.Bit(d.type, d.value);
}

std::string InputLocation(int n) {
    return "%IX" + std::to_string(n / 8) + "." + std::to_string(n % 8);
}

// The first device whose value differs after a scan ("scan S: Y000 controller 1, IL 0" and
// the IL), or "" when every scan agrees.
std::string FirstDifference(const std::vector<std::string>& listing,
                            const std::vector<InputStep>& steps, int scans, int scanMs = 100) {
    const std::string il = InstructionListText(listing, "P", scanMs);
    PlcRuntime controller(LoadProgram(listing), scanMs);
    IlInterpreter interpreter(il, scanMs);
    const auto devices = WatchedDevices(listing);
    for (int scan = 0; scan < scans; ++scan) {
        for (const InputStep& step : steps) {
            if (step.scan == scan) {
                controller.SetInput(step.input, step.on);
                interpreter.SetInput(InputLocation(step.input), step.on);
            }
        }
        controller.Scan();
        try {
            interpreter.Cycle();
        } catch (const IlRunError& e) {
            return "scan " + std::to_string(scan) + ": " + e.what() + "\n" + il;
        }
        const DeviceImage image = controller.Image();
        for (const auto& [device, variable] : devices) {
            const int expected = ControllerValue(image, device);
            const int64_t actual = interpreter.Value(variable);
            if (actual != expected) {
                return "scan " + std::to_string(scan) + ": " + OperandText(device) +
                       " controller " + std::to_string(expected) + ", IL " +
                       std::to_string(actual) + "\n" + il;
            }
        }
    }
    return "";
}

std::vector<InputStep> RandomInputs(std::mt19937& random, int inputs, int scans) {
    std::vector<InputStep> steps;
    for (int scan = 0; scan < scans; ++scan) {
        for (int x = 0; x < inputs; ++x) {
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                steps.push_back({scan, x, std::uniform_int_distribution<int>(0, 1)(random) == 1});
        }
    }
    return steps;
}

// Random listings of what the IL can express, contacts often on the bits the same rung has
// written before them, so that where an edge is sampled shows.
class RandomListing {
public:
    explicit RandomListing(std::mt19937& random) : random_(random) {}

    std::vector<std::string> Program() {
        const int rungs = Pick(1, 4);
        for (int r = 0; r < rungs; ++r)
            Rung();
        lines_.push_back("END");
        return lines_;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string Bit() {
        if (!written_.empty() && Pick(0, 2) == 0)
            return written_[static_cast<size_t>(Pick(0, static_cast<int>(written_.size()) - 1))];
        static const char* banks[] = {"X", "X", "M", "Y", "C", "T"};
        const std::string bank = banks[Pick(0, 5)];
        return bank + "00" + std::to_string(Pick(0, bank == "C" || bank == "T" ? 1 : 3));
    }

    // A contact or compare in the form of "LD", "AND" or "OR".
    void Contact(const std::string& form) {
        if (Pick(0, 6) == 0) {
            static const char* compares[] = {"=", ">", "<", "<>", "<=", ">="};
            lines_.push_back(form + compares[Pick(0, 5)] + " D00" + std::to_string(Pick(0, 1)) +
                             " K" + std::to_string(Pick(0, 4)));
            return;
        }
        static const char* loads[] = {"LD", "LDI", "LDP", "LDF"};
        static const char* ands[] = {"AND", "ANI", "ANDP", "ANDF"};
        static const char* ors[] = {"OR", "ORI", "ORP", "ORF"};
        const int kind = Pick(0, 3);
        const char* m = form == "LD" ? loads[kind] : form == "AND" ? ands[kind] : ors[kind];
        lines_.push_back(std::string(m) + " " + Bit());
    }

    void Expression(int depth) {
        Contact("LD");
        for (int n = Pick(0, 3); n > 0; --n) {
            const int choice = Pick(0, 9);
            if (choice < 6) {
                Contact(choice < 3 ? "AND" : "OR");
            } else if (choice < 9 && depth < 2) {
                Expression(depth + 1);
                lines_.push_back(choice == 6 ? "ANB" : "ORB");
            } else {
                lines_.push_back("INV");
            }
        }
    }

    void Output() {
        const std::string bit =
            std::string(Pick(0, 1) ? "M" : "Y") + "00" + std::to_string(Pick(0, 3));
        switch (Pick(0, 10)) {
            case 0:
            case 1:
            case 2:
                lines_.push_back("OUT " + bit);
                break;
            case 3:
                lines_.push_back(std::string(Pick(0, 1) ? "SET " : "RST ") + bit);
                break;
            case 4:
                lines_.push_back(std::string(Pick(0, 1) ? "PLS " : "PLF ") + bit);
                break;
            case 5:
                // One coil a counter: the IL refuses a second.
                if (counters_ < 2) {
                    lines_.push_back("OUT C00" + std::to_string(counters_++) + " K" +
                                     std::to_string(Pick(0, 3)));
                    return;
                }
                lines_.push_back("OUT " + bit);
                break;
            case 6:
                lines_.push_back("INC D00" + std::to_string(Pick(0, 1)));
                return;
            case 7:
                lines_.push_back("MOV K" + std::to_string(Pick(-1, 4)) + " D00" +
                                 std::to_string(Pick(0, 1)));
                return;
            case 8:
                lines_.push_back(WordOperation());
                return;
            case 9:
                // One coil a timer, its set value a constant or a register the word
                // operations change.
                if (timers_ < 2) {
                    lines_.push_back("OUT T00" + std::to_string(timers_++) + " " +
                                     (Pick(0, 2) == 0 ? "D00" + std::to_string(Pick(0, 1))
                                                      : "K" + std::to_string(Pick(-1, 12))));
                    return;
                }
                lines_.push_back("OUT " + bit);
                break;
            default:
                lines_.push_back("OUT " + bit);
                lines_.push_back("OUT " + std::string(bit[0] == 'M' ? "Y" : "M") + bit.substr(1));
                written_.push_back(std::string(bit[0] == 'M' ? "Y" : "M") + bit.substr(1));
                break;
        }
        written_.push_back(bit);
    }

    // A function box on D000 and D001: divisors and shift counts as the IEC operations
    // define them (no zero divisor, no negative count).
    std::string WordOperation() {
        const std::string d = "D00" + std::to_string(Pick(0, 1));
        const std::string k = "K" + std::to_string(Pick(-3, 3));
        switch (Pick(0, 4)) {
            case 0:
                return std::string(Pick(0, 1) ? "ADD " : "SUB ") + "D000 " + k + " D001";
            case 1:
                return std::string(Pick(0, 1) ? "MUL " : "DIV ") + d + " K" +
                       std::to_string(Pick(0, 1) ? Pick(2, 300) : -Pick(1, 3)) + " " + d;
            case 2: {
                static const char* logic[] = {"WAND", "WOR", "WXOR"};
                return std::string(logic[Pick(0, 2)]) + " D000 D001 " + d;
            }
            case 3: {
                static const char* shifts[] = {"ROR", "ROL", "SHR", "SHL"};
                return std::string(shifts[Pick(0, 3)]) + " " + d + " K" +
                       std::to_string(Pick(0, 17));
            }
            default:
                return "DEC " + d;
        }
    }

    void Rung() {
        written_.clear();
        Expression(0);
        if (Pick(0, 1) == 0) {
            Output();
            for (int n = Pick(0, 2); n > 0; --n) {
                Contact("AND");
                Output();
            }
            return;
        }
        lines_.push_back("MPS");
        Contact("AND");
        Output();
        for (int n = Pick(0, 2); n > 0; --n) {
            lines_.push_back("MRD");
            Contact(Pick(0, 1) ? "AND" : "OR");
            Output();
        }
        lines_.push_back("MPP");
        if (Pick(0, 1) == 0) {
            Expression(1);
            lines_.push_back(Pick(0, 1) ? "ANB" : "ORB");
        } else {
            Contact("AND");
        }
        Output();
    }

    std::mt19937& random_;
    std::vector<std::string> lines_;
    std::vector<std::string> written_;  // the bits this rung wrote so far
    int counters_ = 0;                  // C000, C001, ... have their coil
    int timers_ = 0;                    // T000, T001, ... have their coil
};

// Scan times from 1 ms to beyond the longest set value, so that timers come on in the first
// scan, in a later one or never within the scans compared.
int RandomScanMs(std::mt19937& random) {
    static const int times[] = {1, 7, 33, 100, 150, 250, 1000, 3276800};
    return times[std::uniform_int_distribution<int>(0, 7)(random)];
}

TEST(InstructionListScanTest, RandomListingsScanAsTheControllerScans) {
    std::mt19937 random(61131);
    int timed = 0;
    for (int n = 0; n < 400; ++n) {
        const std::vector<std::string> listing = RandomListing(random).Program();
        const std::vector<InputStep> inputs = RandomInputs(random, 4, 30);
        const int scanMs = RandomScanMs(random);
        const std::string difference = FirstDifference(listing, inputs, 30, scanMs);
        ASSERT_EQ(difference, "") << scanMs << " ms " << ::testing::PrintToString(listing);
        timed += std::any_of(listing.begin(), listing.end(),
                             [](const std::string& line) { return line.starts_with("OUT T"); });
    }
    // The seed's listings with a timer coil.
    EXPECT_EQ(timed, 167);
}

// The compiler's listings of random sheets without a second coil on a timer or counter, at
// random scan times.
TEST(InstructionListScanTest, CompiledSheetsScanAsTheControllerScans) {
    std::mt19937 random(2027);
    int compared = 0;
    int timed = 0;
    for (int n = 0; n < 150; ++n) {
        StartSheetModule();
        StartCompilerModule();
        const std::vector<std::string> rows = RandomSeriesParallelSheet(random, 3);
        PutRows(rows);
        const std::vector<std::string> listing = ListingTextLines(CompileListing());
        std::set<std::string> coils;
        bool comparable = true;
        for (const std::string& line : listing) {
            if ((line.starts_with("OUT C") || line.starts_with("OUT T")) &&
                !coils.insert(Words(line)[1]).second)
                comparable = false;  // a second coil, which the IL refuses
        }
        if (!comparable)
            continue;
        const std::vector<InputStep> inputs = RandomInputs(random, 8, 30);
        const int scanMs = RandomScanMs(random);
        ASSERT_EQ(FirstDifference(listing, inputs, 30, scanMs), "")
            << scanMs << " ms " << ::testing::PrintToString(rows);
        ++compared;
        timed += std::any_of(listing.begin(), listing.end(),
                             [](const std::string& line) { return line.starts_with("OUT T"); });
    }
    // The seed's sheets without a second coil, and those among them with a timer.
    EXPECT_EQ(compared, 147);
    EXPECT_EQ(timed, 44);
}

struct ScanCase {
    const char* name;
    const char* listing;
    const char* script;  // "SCAN DEVICE VALUE" steps separated by ";"
    int scans;
};

class IlScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(IlScanCases, EveryScanAsTheController) {
    std::string script = GetParam().script;
    for (char& ch : script)
        ch = ch == ';' ? '\n' : ch;
    EXPECT_EQ(
        FirstDifference(Listing(GetParam().listing), ParseInputScript(script), GetParam().scans),
        "");
}

const ScanCase kScanCases[] = {
    // The relay changes before the edge contact reads it, in the same scan.
    {"rising_edge_on_a_relay_the_rung_wrote", "LD X000 / OUT M000 / ANDP M000 / OUT Y000 / END",
     "1 X000 1;3 X000 0;5 X000 1", 7},
    {"falling_edge_after_the_output_stack",
     "LD X000 / MPS / AND X001 / OUT M001 / MPP / ORF M001 / OUT Y001 / END",
     "1 X000 1;1 X001 1;3 X000 0;5 X000 1;6 X001 0", 8},
    {"edge_in_a_block_after_an_output",
     "LD X000 / MPS / OUT M002 / MPP / LDP M002 / OR X001 / ANB / OUT Y002 / END",
     "1 X000 1;2 X001 1;4 X000 0;5 X000 1", 7},
    // Off in scan 0 counts as having been off: no fall.
    {"ldf_and_plf_in_scan_0", "LDF X000 / OUT Y000 / LD X001 / PLF Y001 / END",
     "2 X000 1;4 X000 0;1 X001 1;3 X001 0", 6},
    {"pls_on_the_result", "LD X000 / PLS M000 / LD M000 / OUT Y000 / END", "1 X000 1;3 X000 0", 5},
    // A set value of at most zero: the contact is on in the first scan the coil is.
    {"timer_with_set_value_in_d", "LD X001 / MOV K0 D005 / LD X000 / OUT T000 D005 / END",
     "1 X001 1;2 X000 1;4 X000 0", 6},
    {"timer_with_negative_set_value_in_d",
     "LD X001 / MOV K-2 D005 / LD X000 / OUT T000 D005 / LD T000 / OUT Y000 / END",
     "0 X001 1;2 X000 1;4 X000 0", 6},
    {"counter_with_set_value_in_d",
     "LD X001 / MOV K2 D003 / LD X000 / OUT C000 D003 / LD C000 / OUT Y000 / END",
     "0 X001 1;1 X000 1;2 X000 0;3 X000 1;4 X000 0;5 X000 1", 7},
};

INSTANTIATE_TEST_SUITE_P(Il, IlScanCases, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A set value in D is read in every scan as that many 100 ms, less the scan the controller
// counts when the coil comes on: the contact comes on and goes off in the controller's scans.
TEST(InstructionListScanTest, TimerWithSetValueInDCountsFromTheRegister) {
    const std::vector<std::string> listing =
        Listing("LD X001 / MOV K3 D005 / LDI X001 / MOV K5 D005 / LD X000 / OUT T000 D005 / END");
    PlcRuntime controller(LoadProgram(listing));
    IlInterpreter il(InstructionListText(listing, "P"), PlcRuntime::kDefaultScanMs);
    std::string controllerOn;
    std::string ilOn;
    for (int scan = 0; scan < 14; ++scan) {
        const bool x000 = scan >= 1 && scan != 6;
        const bool x001 = scan < 6;
        controller.SetInput(0, x000);
        controller.SetInput(1, x001);
        il.SetInput("%IX0.0", x000);
        il.SetInput("%IX0.1", x001);
        controller.Scan();
        il.Cycle();
        controllerOn += controller.Image().Bit(DeviceType::T, 0) ? '1' : '0';
        ilOn += il.Value("T000.Q") ? '1' : '0';
        EXPECT_EQ(il.Value("T000.PT"), scan < 6 ? 200 : 400) << scan;
    }
    // On from scan 1: 300 ms reached in scan 3; off in 6; on from 7 with 500 ms.
    EXPECT_EQ(controllerOn, "00011100000111");
    EXPECT_EQ(ilOn, controllerOn);
}

// Set values as constants and registers around one scan time and the value's cap, at scan
// times around 100 ms and beyond the longest set value: the coil goes on, off and on again.
TEST(InstructionListScanTest, TimersComeOnInTheControllersScanAtEveryScanTime) {
    const int scanTimes[] = {1, 30, 99, 100, 101, 250, 3276700, 3276800, INT_MAX};
    const int setValues[] = {-1, 0, 1, 2, 3, 7, 32767};
    for (const int scanMs : scanTimes) {
        for (const int k : setValues) {
            const std::string set = "K" + std::to_string(k);
            for (const std::string& text :
                 {"LD X000 / OUT T000 " + set + " / LD T000 / OUT Y000 / END",
                  "LD X001 / MOV " + set +
                      " D005 / LD X000 / OUT T000 D005 / LDI T000 / OUT "
                      "Y000 / END"}) {
                EXPECT_EQ(FirstDifference(Listing(text),
                                          ParseInputScript("0 X001 1\n1 X000 1\n12 X000 0\n"
                                                           "14 X000 1\n"),
                                          40, scanMs),
                          "")
                    << scanMs << " ms: " << text;
            }
        }
    }
}

}  // namespace
}  // namespace vornlet::testing
