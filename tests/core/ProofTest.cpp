// The proofs held to the controller: one symbolic scan against PlcRuntime::Scan on random
// programs and inputs, every kept bit and word; then invariants that hold, that break only
// after a timer or a counter, that depend on the order of SET and RST or on an MC zone, and
// the answers of vornletc verify.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "core/plc/PlcProgram.h"
#include "core/proof/ScanModel.h"
#include "core/proof/Verification.h"

namespace vornlet::proof {
namespace {

// Generates random instruction lists and steps the real runtime and the symbolic model through
// them together, failing where no choice of the free variables explains the runtime's result. A
// second group of tests gives fixed programs and invariants to VerifyInvariant and replays a found
// counterexample, so that a verdict of Fails does not rest on the prover's word alone. The last
// group starts vornletc on row files in a temporary folder and compares its exit status and text.
// The programs of the first two groups pass through Program, which appends the END their line
// lists leave out.
PlcProgram Program(std::vector<std::string> lines) {
    lines.push_back("END");
    return LoadProgram(lines);
}

// Random listings over a few devices of every kind the scan has: contacts and edges, blocks
// and the output stack, compares, SET/RST, pulses, counters, timers, function boxes, MC zones.
class RandomListing {
public:
    // One generator runs on from listing to listing, so a program depends on the seed and on all
    // the draws made before it. Adding or removing a single Pick changes the listings that follow.
    explicit RandomListing(unsigned seed) : rng_(seed) {}

    // Builds one to six rungs. Zones never nest, because a new one opens only while none is open;
    // a zone covers at least the rung after its MC and may span several, as it closes with a
    // chance of one in three after each.
    std::vector<std::string> Lines(bool timers) {
        timers_ = timers;
        lines_.clear();
        const int rungs = 1 + Pick(6);
        bool zone = false;
        for (int r = 0; r < rungs; ++r) {
            if (!zone && Pick(6) == 0) {
                Condition(0);
                lines_.push_back("MC N0");
                zone = true;
            }
            Rung();
            if (zone && Pick(3) == 0) {
                lines_.push_back("MCR N0");
                zone = false;
            }
        }
        // A zone still open after the last rung is closed here, so that every MC N0 has its MCR
        // N0.
        if (zone)
            lines_.push_back("MCR N0");
        return lines_;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1, and Pick(6) == 0 is a chance of one in six. The
    // standard leaves the distribution's algorithm to the library, so another standard library may
    // give other listings from the same seed.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string Bit() {
        static const char* const banks[] = {"X", "X", "Y", "M", "C", "T"};
        // T stands last in the table so that Pick(5) leaves it out when the listing is to have no
        // timers. X stands twice to be drawn twice as often as another bank.
        const std::string bank = banks[Pick(timers_ ? 6 : 5)];
        return bank + "00" + std::to_string(Pick(bank == "X" ? 4 : 3));
    }

    // Constants run from K-2 to K4, as Pick(7) gives 0 to 6, which brings in zero and negative
    // operands. Cases 2 and 3 both fall to the default, so half of the values are registers; these
    // are the registers Output writes, so results feed later rungs and scans.
    std::string Value() {
        switch (Pick(4)) {
            case 0:
                return "K" + std::to_string(Pick(7) - 2);
            case 1:
                return "C00" + std::to_string(Pick(2));
            default:
                return "D00" + std::to_string(Pick(3));
        }
    }

    std::string Contact(const std::string& family) {
        static const char* const signs[] = {"=", ">", "<", "<>", "<=", ">="};
        // One contact in six is a compare, whose mnemonic is the family joined to the sign, as in
        // "LD<= K3 D001".
        if (Pick(6) == 0)
            return family + signs[Pick(6)] + " " + Value() + " " + Value();
        static const char* const forms[] = {"", "", "I", "P", "F"};
        const std::string suffix = family == "LD" ? forms[Pick(5)] : forms[Pick(5)];
        // The inverted AND has a mnemonic of its own, ANI, while LDI and ORI come from simply
        // joining family and suffix.
        const std::string mnemonic = family == "AND" && suffix == "I" ? "ANI" : family + suffix;
        return mnemonic + " " + Bit();
    }

    // Leaves one result on the block stack.
    void Condition(int depth) {
        // Blocks nest two levels at most: at depth 2 a plain LD is always taken, which ends the
        // recursion. A condition therefore starts at most four blocks, of which no more than three
        // wait on the stack at once.
        if (depth < 2 && Pick(4) == 0) {
            Condition(depth + 1);
            Condition(depth + 1);
            // Each of the two calls above left one result; this joins them into one, which keeps
            // the promise made for the whole method.
            lines_.push_back(Pick(2) ? "ANB" : "ORB");
        } else {
            lines_.push_back(Contact("LD"));
        }
        for (int n = Pick(3); n > 0; --n)
            lines_.push_back(Contact(Pick(2) ? "AND" : "OR"));
        if (Pick(8) == 0)
            lines_.push_back("INV");
    }

    // Both operands are drawn before the switch, whichever case uses them. Without timers the draw
    // ends at 14, so the default with its timer outputs cannot be reached; with them it is case
    // 15.
    std::string Output() {
        const std::string y = (Pick(2) ? "Y00" : "M00") + std::to_string(Pick(3));
        const std::string d = "D00" + std::to_string(Pick(3));
        switch (Pick(timers_ ? 16 : 15)) {
            case 0:
            case 1:
            case 2:
                return "OUT " + y;
            case 3:
                return "SET " + y;
            case 4:
                return "RST " + y;
            case 5:
                return "PLS " + y;
            case 6:
                return "PLF " + y;
            case 7:
                // The set value runs from K0 to K3, small enough for a counter to reach it within
                // the 25 scans of a comparison, and K0 tries the counter with nothing to count.
                return "OUT C00" + std::to_string(Pick(2)) + " K" + std::to_string(Pick(4));
            case 8:
                return "RST C00" + std::to_string(Pick(2));
            case 9:
                return "INC " + d;
            case 10:
                return "DEC " + d;
            case 11:
                return "MOV " + Value() + " " + d;
            case 12: {
                static const char* const boxes[] = {"ADD",  "SUB", "MUL", "DIV",
                                                    "WAND", "WOR", "WXOR"};
                // The second operand is drawn like the first, so a DIV may meet K0 or a register
                // that holds zero, and runtime and model have to agree on the outcome there too.
                return std::string(boxes[Pick(7)]) + " " + Value() + " " + Value() + " " + d;
            }
            case 13: {
                static const char* const moves[] = {"ROR", "ROL", "SHR", "SHL"};
                return std::string(moves[Pick(4)]) + " " + d + " " + Value();
            }
            case 14:
                // M010 lies apart from M000 to M002, the only M bits that Bit and the coils above
                // use, so the compare's result does not disturb the other rungs.
                return "CMP " + Value() + " " + Value() + " M010";
            default:
                return Pick(2)
                           ? "OUT T00" + std::to_string(Pick(3)) + " K" + std::to_string(Pick(4))
                           : "RST T00" + std::to_string(Pick(3));
        }
    }

    void Rung() {
        Condition(0);
        const int outputs = 1 + Pick(3);
        if (outputs == 1) {
            lines_.push_back(Output());
            return;
        }
        for (int k = 0; k < outputs; ++k) {
            // The first output saves the condition, middle ones read it and the last one takes it
            // off: two outputs give MPS, MPP and three give MPS, MRD, MPP. The output stack is
            // thus empty again when the rung ends.
            lines_.push_back(k == 0 ? "MPS" : k + 1 < outputs ? "MRD" : "MPP");
            if (Pick(2))
                lines_.push_back(Contact("AND"));
            lines_.push_back(Output());
        }
    }

    std::mt19937 rng_;
    bool timers_ = false;
    std::vector<std::string> lines_;
};

// Reads one model variable out of a runtime image. A word is spread over one variable per bit, so
// s.bit picks the bit. Variables of kind Memory are not in the image, and callers must take them
// from Remembered() instead.
bool StateValue(const StateVariable& s, const DeviceImage& image) {
    if (s.kind == StateVariable::Kind::Bit)
        return image.bits[static_cast<size_t>(s.index)] != 0;
    // The cast to an unsigned 16-bit word makes the shift plain for negative values: -2 becomes
    // 0xFFFE, whose bit 0 is 0 and whose bit 15 is 1.
    const auto word = static_cast<uint16_t>(image.words[static_cast<size_t>(s.index)]);
    return ((word >> s.bit) & 1U) != 0;
}

// Scans the runtime and the model side by side: before each scan the model's state is the
// runtime's (its image and what its edges remember); after it, some choice of the model's free
// variables (timers, abstracted words) must give exactly the runtime's state.
void CompareScans(const PlcProgram& program, unsigned seed, int scans) {
    // A generator of its own, apart from the one that writes listings, so the inputs of a program
    // depend on its seed alone.
    std::mt19937 rng(seed);
    // Declared before the model and the bdd values so that it is destroyed after them.
    ProofSpace space;
    const ScanModel model(space, program, {}, {});
    PlcRuntime runtime(program, 1 + static_cast<int>(rng() % 300));
    for (int scan = 0; scan < scans; ++scan) {
        // Grows into a conjunction that fixes each state variable and each input to its present
        // value: the variable itself when on, its negation when off. It is rebuilt from the
        // runtime for every scan, so a difference cannot carry over from one scan to the next.
        bdd before = bddtrue;
        const DeviceImage image = runtime.Image();
        for (const StateVariable& s : model.State()) {
            const bool on = s.kind == StateVariable::Kind::Memory
                                ? runtime.Remembered()[static_cast<size_t>(s.index)] != 0
                                : StateValue(s, image);
            before &= on ? bdd_ithvar(s.variable) : bdd_nithvar(s.variable);
        }
        for (const FreeVariable& f : model.Free()) {
            // Free variables of other kinds stay out of the conjunction. They are the choices the
            // model may make, and fixing them here would demand one particular outcome of a timer
            // or an abstracted word.
            if (f.kind != FreeVariable::Kind::Input)
                continue;
            const bool on = rng() % 2 != 0;
            runtime.SetInput(f.device, on);
            before &= on ? bdd_ithvar(f.variable) : bdd_nithvar(f.variable);
        }
        runtime.Scan();
        const DeviceImage after = runtime.Image();
        // Collects the conditions on the free variables under which the model gives the runtime's
        // state. All state variables are joined in this one formula, so a single choice has to
        // serve them all; testing them one by one would accept choices that contradict each other.
        bdd agrees = before;
        const auto valueAfter = [&](const StateVariable& s) {
            return s.kind == StateVariable::Kind::Memory
                       ? runtime.Remembered()[static_cast<size_t>(s.index)] != 0
                       : StateValue(s, after);
        };
        for (const StateVariable& s : model.State()) {
            // With state and inputs filled in, what is left depends on the free variables at most.
            // It is constant true or false where the scan determines the bit.
            const bdd next = bdd_restrict(s.next, before);
            agrees &= valueAfter(s) ? next : !next;
        }
        // Devices the model keeps no state for are those the program never writes: still zero.
        std::set<int> keptBits;
        std::set<int> keptWords;
        for (const StateVariable& s : model.State())
            (s.kind == StateVariable::Kind::Bit ? keptBits : keptWords).insert(s.index);
        for (int b = kDeviceCount; b < kBitCount; ++b) {
            if (keptBits.count(b) == 0) {
                // A failed ASSERT returns from this helper only, not from the test that called it,
                // so the next program is still compared.
                ASSERT_EQ(after.bits[static_cast<size_t>(b)], 0) << "bit " << b;
            }
        }
        for (int w = 0; w < kWordCount; ++w) {
            // Timer values are left out, since the runtime may move them although the model keeps
            // no state for them.
            const bool timerValue = w >= kDeviceCount && w < 2 * kDeviceCount;
            if (!timerValue && keptWords.count(w) == 0) {
                ASSERT_EQ(after.words[static_cast<size_t>(w)], 0) << "word " << w;
            }
        }
        if (agrees == bddfalse) {
            std::string differing;
            for (const StateVariable& s : model.State()) {
                const bdd next = bdd_restrict(s.next, before);
                // Names only the variables whose next value is constant and opposite to the
                // runtime's. When each bit could be matched alone but not all together, the list
                // stays empty.
                if (next == (valueAfter(s) ? bddfalse : bddtrue))
                    differing += " " + std::to_string(s.index) + "." + std::to_string(s.bit);
            }
            FAIL() << "scan " << scan << ": the model differs at" << differing;
        }
    }
}

TEST(SymbolicScanTest, OneStepAgreesWithTheRuntimeOnRandomPrograms) {
    // VORNLET_PROOF_PROGRAMS=4000 makes it the 100,000 compared scans of the proofs' target.
    const char* const wanted = std::getenv("VORNLET_PROOF_PROGRAMS");
    // The default of 300 programs at 25 scans each makes 7,500 compared scans.
    const int programs = wanted != nullptr ? std::atoi(wanted) : 300;
    RandomListing listings(7);
    int compared = 0;
    // The seed counts every attempt and compared only the programs that load, so a refused listing
    // is replaced by a further one rather than lowering the total.
    for (unsigned seed = 0; compared < programs; ++seed) {
        const bool timers = seed % 3 == 0;
        PlcProgram program;
        std::vector<std::string> lines;
        try {
            lines = listings.Lines(timers);
            // Program takes its lines by value, so the END it appends does not show up in the
            // trace built below.
            program = Program(lines);
        } catch (const ProgramError&) {
            continue;
        }
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        SCOPED_TRACE(text);
        CompareScans(program, seed, 25);
        ++compared;
    }
}

// Replays the counterexample's steps on the program and requires the invariant to break at exactly
// the scan the prover claimed, neither earlier nor later. The expectations do not stop the test,
// so the counterexample is returned even after one has failed.
Counterexample Replayable(const PlcProgram& program, const Invariant& invariant,
                          const VerifyResult& result) {
    EXPECT_EQ(result.verdict, Verdict::Fails) << result.reason;
    EXPECT_EQ(FirstBrokenScan(program, invariant, result.counterexample),
              result.counterexample.scans);
    return result.counterexample;
}

// The last two fields count only for the verdict Fails. A script line reads scan, device, value,
// with scans numbered from 0, while the field scans is a number of scans: a break in the very
// first scan has scans 1 and steps at scan 0.
struct ProofCase {
    const char* name;
    std::vector<std::string> lines;
    const char* invariant;
    Verdict verdict;
    int scans;           // of a counterexample
    const char* script;  // of a counterexample, "" to skip the comparison
};

class InvariantCaseTest : public ::testing::TestWithParam<ProofCase> {};

TEST_P(InvariantCaseTest, IsProvedOrBrokenByAReplayingScript) {
    const ProofCase& c = GetParam();
    const PlcProgram program = Program(c.lines);
    const Invariant invariant = Invariant::Parse(c.invariant);
    const VerifyResult result = VerifyInvariant(program, invariant);
    ASSERT_EQ(result.verdict, c.verdict) << result.reason;
    if (c.verdict != Verdict::Fails)
        return;
    const Counterexample found = Replayable(program, invariant, result);
    EXPECT_EQ(found.scans, c.scans);
    if (*c.script != '\0') {
        EXPECT_EQ(ScriptText(found.steps), c.script);
    }
}

// Within a scan the first rung has already written Y000 when the second reads it, so with both
// inputs on only Y000 comes on.
const std::vector<std::string> kInterlock = {"LD X000", "ANI Y001", "OUT Y000",
                                             "LD X001", "ANI Y000", "OUT Y001"};
// The second rung lacks the contact on Y000. With X000 and X001 on in the first scan, Y001 is
// still off when Y000 is worked out, and then both coils are on.
const std::vector<std::string> kBrokenInterlock = {"LD X000", "ANI Y001", "OUT Y000", "LD X001",
                                                   "OUT Y001"};

// The scan counts follow from the programs. A counter at K3 needs three rising edges, on in scans
// 0, 2 and 4 and off between, hence 5 scans. The self-holding rung sets M000 in scan 0, and Y000
// follows in scan 1 once X000 is off. BrokenAtTheStart has 0 because with every device off "Y000 |
// !Y000 & X000" is already false before a scan runs. The timer case takes one scan, since the
// timer may run out within it.
INSTANTIATE_TEST_SUITE_P(
    Proofs, InvariantCaseTest,
    ::testing::Values(
        ProofCase{"InterlockHolds", kInterlock, "!(Y000 & Y001)", Verdict::Holds, 0, ""},
        ProofCase{"BrokenInterlockFailsInTheFirstScan", kBrokenInterlock, "!(Y000 & Y001)",
                  Verdict::Fails, 1, "0 X000 1\n0 X001 1\n"},
        ProofCase{"SelfHoldingNeedsTwoScans",
                  {"LD X000", "OR M000", "ANI X001", "OUT M000", "LD M000", "ANI X000", "OUT Y000"},
                  "!Y000",
                  Verdict::Fails,
                  2,
                  "0 X000 1\n1 X000 0\n"},
        ProofCase{"CounterMustReachItsSetValue",
                  {"LD X000", "OUT C000 K3", "LD C000", "OUT Y000"},
                  "!Y000",
                  Verdict::Fails,
                  5,
                  "0 X000 1\n1 X000 0\n2 X000 1\n3 X000 0\n4 X000 1\n"},
        ProofCase{
            "TimerMustRunOut",
            {"LD X000", "OUT T000 K30", "LD T000", "ANI X000", "OUT Y000", "LD T000", "OUT Y001"},
            "!Y001",
            Verdict::Fails,
            1,
            "0 X000 1\n"},
        ProofCase{"ResetAfterSetWins",
                  {"LD X000", "SET Y000", "LD X001", "RST Y000"},
                  "X001 -> !Y000",
                  Verdict::Holds,
                  0,
                  ""},
        ProofCase{"SetAfterResetWins",
                  {"LD X001", "RST Y000", "LD X000", "SET Y000"},
                  "X001 -> !Y000",
                  Verdict::Fails,
                  1,
                  "0 X000 1\n0 X001 1\n"},
        ProofCase{"CoilsOfAnOpenZoneOnly",
                  {"LD X000", "MC N0", "LD X001", "OUT Y000", "MCR N0"},
                  "Y000 -> X000 & X001",
                  Verdict::Holds,
                  0,
                  ""},
        ProofCase{"ZoneLeavesItsLatchAlone",
                  {"LD X000", "MC N0", "LD X001", "SET Y000", "MCR N0"},
                  "Y000 -> X000",
                  Verdict::Fails,
                  2,
                  ""},
        ProofCase{"BrokenAtTheStart",
                  {"LD X000", "OUT Y000"},
                  "Y000 | !Y000 & X000",
                  Verdict::Fails,
                  0,
                  ""},
        ProofCase{"RegisterCountsUp",
                  {"LDP X000", "INC D000"},
                  "D000 < 2",
                  Verdict::Fails,
                  3,
                  "0 X000 1\n1 X000 0\n2 X000 1\n"}),
    [](const ::testing::TestParamInfo<ProofCase>& info) { return std::string(info.param.name); });

TEST(VerifyBudgetTest, ABudgetThatEndsGivesUnknownWithItsReason) {
    // K200 needs 200 rising edges and so 399 scans, far beyond the budget of 10. Neither a break
    // nor a proof is found by then, and the answer must be Unknown rather than Holds.
    const PlcProgram program = Program({"LD X000", "OUT C000 K200", "LD C000", "OUT Y000"});
    ProofBudget budget;
    budget.maxScans = 10;
    const VerifyResult result = VerifyInvariant(program, Invariant::Parse("!Y000"), budget);
    EXPECT_EQ(result.verdict, Verdict::Unknown);
    EXPECT_EQ(result.reason, "no proof within 10 scans");
}

struct BadInvariant {
    const char* text;
    const char* message;
};

class BadInvariantTest : public ::testing::TestWithParam<BadInvariant> {};

TEST_P(BadInvariantTest, IsRefusedWithItsColumn) {
    try {
        Invariant::Parse(GetParam().text);
        // Reached only if Parse accepts the text. An exception of another type is not caught here
        // and fails the test through the framework.
        FAIL() << "parsed";
    } catch (const InvariantError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Columns count from 1, and a text that ends too soon is reported one past its last character:
// "Y000 &" has six characters and gives column 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadInvariantTest,
    ::testing::Values(
        BadInvariant{"Y000 & X999", "column 8: \"X999\" is out of range (000 to 255)"},
        BadInvariant{"Y000 &", "column 7: the invariant ends where a device is expected"},
        BadInvariant{"D000", "column 1: D000 is no bit: compare its value, as in \"D000 > 5\""},
        BadInvariant{"(Y000 | Y001", "column 13: a \")\" is missing"},
        BadInvariant{"Y000 > 3", "column 1: Y000 has no value to compare"},
        BadInvariant{"D000 > 40000", "column 8: an integer from -32768 to 32767 is expected here"},
        BadInvariant{"Y000 Y001", "column 6: \"Y\" is not expected here"}));

}  // namespace
}  // namespace vornlet::proof

namespace vornlet::testing {
namespace {

std::string RowsText(const std::vector<std::string>& descriptions) {
    std::string text;
    for (const std::string& row : BuildRows(descriptions))
        text += row + "\r\n";
    return text;
}

const std::vector<std::string> kInterlockRows = {"X000 /Y001 ~~ (Y000)", "X001 /Y000 ~~ (Y001)"};
const std::vector<std::string> kBrokenInterlockRows = {"X000 /Y001 ~~ (Y000)", "X001 ~~ (Y001)"};

TEST(VerifyCommandTest, AnInterlockThatHoldsExitsZero) {
    TempFolder folder;
    WriteBytes(folder / "prog.rows", RowsText(kInterlockRows));
    const VornletcRun run = RunVornletc(
        folder, {"verify", "--rows", folder / "prog.rows", "--invariant", "!(Y000 & Y001)"});
    // Status 0 stands for invariants that all hold; the message carries the program's error text
    // should it fail.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "!(Y000 & Y001): holds\n");
}

// The script verify prints replays, with simulate, into the state it names.
TEST(VerifyCommandTest, ABrokenInterlockGivesAScriptThatSimulateReplays) {
    TempFolder folder;
    WriteBytes(folder / "prog.rows", RowsText(kBrokenInterlockRows));
    const VornletcRun run = RunVornletc(
        folder, {"verify", "--rows", folder / "prog.rows", "--invariant", "!(Y000 & Y001)"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The command names the scan by its number from 0, so "after scan 0" is what the library's
    // counterexample calls 1 scan.
    EXPECT_EQ(run.out, "!(Y000 & Y001): fails after scan 0\n0 X000 1\n0 X001 1\nscan-ms 100\n");
    // These are the steps printed above without the scan-ms line, whose value goes to simulate as
    // an option instead.
    WriteBytes(folder / "script", "0 X000 1\n0 X001 1\n");
    const VornletcRun replay =
        RunVornletc(folder, {"simulate", "--rows", folder / "prog.rows", "--inputs",
                             folder / "script", "--scan-ms", "100", "--scans", "1"});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, "0 Y000 1\n0 Y001 1\n");
}

struct VerifyRun {
    const char* name;
    std::vector<std::string> args;  // after the rows file
    int status;
    const char* out;
    const char* err;
};

class VerifyStatusTest : public ::testing::TestWithParam<VerifyRun> {};

TEST_P(VerifyStatusTest, ExitsAsTheTableSays) {
    TempFolder folder;
    // Y001 has no coil here and stays off, so Y002 follows X001 and !Y002 breaks in the first
    // scan. Y000 waits for a counter at K200, which a budget of 5 scans cannot reach.
    WriteBytes(folder / "prog.rows",
               RowsText({"X000 ~~ (C000,K200)", "C000 ~~ (Y000)", "X001 /Y001 ~~ (Y002)"}));
    std::vector<std::string> args = {"verify", "--rows", folder / "prog.rows"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const VornletcRun run = RunVornletc(folder, args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

// The statuses are 1 for a broken invariant, 2 for a command line or invariant that is refused and
// 3 for unknown. A break outranks an unknown, as the second run shows, and a refused run prints
// nothing to standard output.
INSTANTIATE_TEST_SUITE_P(
    Runs, VerifyStatusTest,
    ::testing::Values(
        VerifyRun{"UnknownWhenTheBudgetEnds",
                  {"--invariant", "!Y000", "--max-scans", "5"},
                  3,
                  "!Y000: unknown: no proof within 5 scans\n",
                  ""},
        VerifyRun{"FailsBeforeUnknown",
                  {"--invariant", "!Y000", "--invariant", "!Y002", "--max-scans", "5"},
                  1,
                  "!Y000: unknown: no proof within 5 scans\n!Y002: fails after scan 0\n"
                  "0 X001 1\nscan-ms 100\n",
                  ""},
        VerifyRun{"AnInvariantThatDoesNotParse",
                  {"--invariant", "Y000 & X999"},
                  2,
                  "",
                  "vornletc: invariant \"Y000 & X999\", column 8: \"X999\" is out of range (000 "
                  "to 255)\n"},
        VerifyRun{"NoInvariant",
                  {},
                  2,
                  "",
                  "vornletc: no --invariant given; usage: vornletc verify [--rows] FILE "
                  "--invariant EXPR [--invariant EXPR ...]\n"}),
    [](const ::testing::TestParamInfo<VerifyRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet::testing
