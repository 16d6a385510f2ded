// The controller's scan, statement by statement: a listing, an input script and the device
// changes after each scan, exactly as vornletc simulate prints them.
#include <gtest/gtest.h>

#include <sstream>

#include "core/plc/PlcProgram.h"
#include "core/plc/Simulation.h"

namespace vornlet {
namespace {

// Statements separated by " / ".
std::vector<std::string> Listing(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The search resumes three characters on, the length of the separator, so the blanks around
    // the slash never reach a statement.
    for (size_t at; (at = text.find(" / ", start)) != std::string::npos; start = at + 3)
        lines.push_back(text.substr(start, at - start));
    // What follows the last separator is a line too, so a text without one gives a single line,
    // and an empty text gives one empty line.
    lines.push_back(text.substr(start));
    return lines;
}

// One simulation and its whole expected output. Scans count from 0, and an input step takes effect
// in the scan it names. Changes within a scan are expected by kind of device, Y before M, T, C and
// D, and not in the order the statements made them: a listing that writes M000 and then Y000 still
// prints Y000 first. The inputs themselves are not printed.
struct ScanCase {
    const char* name;
    const char* listing;
    const char* script;  // "SCAN DEVICE VALUE" steps separated by ";"
    int scans;
    const char* expected;  // the change lines, each ended by "\n"
    int scanMs = 100;
};

// Runs one case through the same parsing, loading and simulation steps and returns the printed
// changes. Faults go to a stream of their own and reach the caller only when it passes a string
// for them, so the table cases compare changes alone.
std::string Simulated(const ScanCase& c, std::string* faults = nullptr) {
    SimulationSettings settings;
    settings.scans = c.scans;
    settings.scanMs = c.scanMs;
    std::string script = c.script;
    // Scripts are written with semicolons to stay on one line of the table; the parser wants one
    // step a line, so each semicolon becomes a line feed.
    for (char& ch : script)
        ch = ch == ';' ? '\n' : ch;
    settings.inputs = ParseInputScript(script);
    std::ostringstream out;
    std::ostringstream err;
    Simulate(LoadProgram(Listing(c.listing)), settings, out, err);
    if (faults)
        *faults = err.str();
    return out.str();
}

class ScanSemantics : public ::testing::TestWithParam<ScanCase> {};

// The output is compared as one text, so a change too many, one too few or one in another order
// fails the case.
TEST_P(ScanSemantics, ChangesAfterEachScan) {
    EXPECT_EQ(Simulated(GetParam()), GetParam().expected);
}

// Timers add the scan's own time as soon as they are powered: with 100 ms scans K3 stands at 1
// after scan 0 and is reached in scan 2, while with 50 ms scans the same 300 ms take six scans and
// end in scan 5. Words are 16 bits and wrap, so 7 times 5000 is 35000 and is stored as 35000 -
// 65536 = -30536. Division drops the fraction towards zero: -7 / 2 gives -3. An edge contact
// compares with the scan before, and scan 0 compares with off.
const ScanCase kScanCases[] = {
    {"contact_follows_input", "LD X000 / OUT Y000 / END", "1 X000 1;3 X000 0", 5,
     "1 Y000 1\n3 Y000 0\n"},
    {"closed_contact_is_on_in_scan_0", "LDI X000 / OUT Y000 / END", "2 X000 1", 4,
     "0 Y000 1\n2 Y000 0\n"},
    {"rising_edge_lasts_one_scan", "LDP X000 / OUT Y000 / END", "1 X000 1;4 X000 0", 6,
     "1 Y000 1\n2 Y000 0\n"},
    {"falling_edge_lasts_one_scan", "LDF X000 / OUT Y000 / END", "1 X000 1;3 X000 0", 6,
     "3 Y000 1\n4 Y000 0\n"},
    {"edge_in_scan_0_against_off", "LDP X000 / OUT Y000 / END", "0 X000 1", 3,
     "0 Y000 1\n1 Y000 0\n"},
    {"edge_forms_of_and_and_or",
     "LD X001 / ANDP X000 / OUT Y000 / LDI X001 / ORF X000 / OUT Y001 / END",
     "0 X001 1;1 X000 1;3 X000 0", 5, "1 Y000 1\n2 Y000 0\n3 Y001 1\n4 Y001 0\n"},
    {"later_statements_see_new_values", "LD X000 / OUT M000 / LD M000 / OUT Y000 / END", "1 X000 1",
     2, "1 Y000 1\n1 M000 1\n"},
    {"earlier_statements_see_them_next_scan", "LD M000 / OUT Y000 / LD X000 / OUT M000 / END",
     "1 X000 1", 3, "1 M000 1\n2 Y000 1\n"},
    {"output_leaves_the_result", "LD X000 / OUT Y000 / AND X001 / OUT Y001 / END",
     "0 X000 1;2 X001 1", 3, "0 Y000 1\n2 Y001 1\n"},
    {"anb_and_orb", "LD X000 / LD X001 / OR X002 / ANB / LD X003 / ORB / OUT Y000 / END",
     "1 X000 1;2 X002 1;3 X000 0;4 X003 1", 5, "2 Y000 1\n3 Y000 0\n4 Y000 1\n"},
    {"output_stack",
     "LD X000 / MPS / AND X001 / OUT Y000 / MRD / AND X002 / OUT Y001 / MPP / ANI X003 / "
     "OUT Y002 / END",
     "0 X000 1;1 X001 1;2 X002 1;3 X003 1", 4, "0 Y002 1\n1 Y000 1\n2 Y001 1\n3 Y002 0\n"},
    {"inv", "LD X000 / AND X001 / INV / OUT Y000 / END", "1 X000 1;2 X001 1", 3,
     "0 Y000 1\n2 Y000 0\n"},
    {"set_holds_until_reset", "LD X000 / SET Y000 / LD X001 / RST Y000 / END",
     "1 X000 1;2 X000 0;3 X001 1", 5, "1 Y000 1\n3 Y000 0\n"},
    {"pls_and_plf_last_one_scan", "LD X000 / PLS M000 / LD X000 / PLF M001 / END",
     "1 X000 1;3 X000 0", 5, "1 M000 1\n2 M000 0\n3 M001 1\n4 M001 0\n"},
    {"timer_reaches_k_exactly", "LD X000 / OUT T000 K3 / LD T000 / OUT Y000 / END",
     "0 X000 1;5 X000 0", 6, "2 Y000 1\n2 T000 1\n5 Y000 0\n5 T000 0\n"},
    {"timer_value_counts_scan_time", "LD X000 / OUT T000 K3 / MOV T000 D000 / END", "0 X000 1", 3,
     "0 D000 1\n1 D000 2\n2 T000 1\n2 D000 3\n"},
    {"timer_in_units_of_100_ms", "LD X000 / OUT T001 K3 / END", "0 X000 1", 7, "5 T001 1\n", 50},
    {"timer_with_set_value_in_d", "LD X001 / MOV K2 D005 / LD X000 / OUT T000 D005 / END",
     "0 X001 1;0 X000 1", 3, "0 D005 2\n1 T000 1\n"},
    // The longest scan a setting takes: the time held at its cap, never wrapping negative.
    {"timer_holds_at_the_cap_with_the_longest_scan", "LD X000 / OUT T000 K5 / MOV T000 D000 / END",
     "0 X000 1", 4, "0 T000 1\n0 D000 32767\n", INT32_MAX},
    {"counter_counts_rising_edges_only",
     "LD X000 / OUT C000 K2 / MOV C000 D000 / LD X001 / RST C000 / LD C000 / OUT Y000 / END",
     "1 X000 1;3 X000 0;4 X000 1;6 X001 1", 7,
     "1 D000 1\n4 Y000 1\n4 C000 1\n4 D000 2\n6 Y000 0\n6 C000 0\n"},
    {"mc_zone_gates_its_outputs",
     "LD X000 / MC N0 / LD X001 / OUT Y000 / LD X002 / SET Y001 / LD X001 / MCR N0 / "
     "LD X001 / OUT Y002 / END",
     "0 X001 1;1 X002 1;2 X000 1;4 X000 0", 5, "0 Y002 1\n2 Y000 1\n2 Y001 1\n4 Y000 0\n"},
    {"mc_zone_off_clears_timers_and_stops_counters",
     "LD X000 / MC N0 / LD X001 / OUT T000 K1 / LD X001 / OUT C000 K1 / LD X001 / MCR N0 / "
     "END",
     "0 X001 1;1 X000 1;2 X000 0", 3, "1 T000 1\n1 C000 1\n2 T000 0\n"},
    {"nested_zones",
     "LD X000 / MC N0 / LD X001 / MC N1 / LD X002 / OUT Y000 / LD X002 / MCR N1 / LD X002 / "
     "OUT Y001 / LD X002 / MCR N0 / END",
     "0 X002 1;1 X000 1;2 X001 1;3 X000 0", 4, "1 Y001 1\n2 Y000 1\n3 Y000 0\n3 Y001 0\n"},
    {"arithmetic_wraps_and_truncates",
     "LD X000 / MOV K7 D000 / ADD D000 K-10 D001 / MUL D000 K5000 D002 / DIV D000 K2 D003 / "
     "DIV K-7 K2 D004 / SUB K-32768 K1 D005 / END",
     "0 X000 1", 1, "0 D000 7\n0 D001 -3\n0 D002 -30536\n0 D003 3\n0 D004 -3\n0 D005 32767\n"},
    {"word_logic",
     "LD X000 / MOV K12 D000 / WAND D000 K10 D001 / WOR D000 K3 D002 / "
     "WXOR D000 K5 D003 / END",
     "0 X000 1", 1, "0 D000 12\n0 D001 8\n0 D002 15\n0 D003 9\n"},
    {"rotates_and_shifts",
     "LD X000 / MOV K1 D000 / ROR D000 K1 / MOV K1 D001 / ROL D001 K17 / MOV K-32768 D002 / "
     "SHR D002 K15 / MOV K3 D003 / SHL D003 K14 / END",
     "0 X000 1", 1, "0 D000 -32768\n0 D001 2\n0 D002 1\n0 D003 -16384\n"},
    {"cmp_sets_three_bits", "LD X000 / CMP D000 K5 M010 / MOV K5 D000 / END", "0 X000 1", 2,
     "0 M012 1\n0 D000 5\n1 M011 1\n1 M012 0\n"},
    {"inc_and_dec_once_per_scan", "LD X000 / INC D000 / DEC D001 / END", "0 X000 1;2 X000 0", 4,
     "0 D000 1\n0 D001 -1\n1 D000 2\n1 D001 -2\n"},
    {"rst_of_a_register", "LD X000 / MOV K9 D000 / LD X001 / RST D000 / END",
     "0 X000 1;1 X000 0;2 X001 1", 3, "0 D000 9\n2 D000 0\n"},
    {"compare_contacts_read_values",
     "LD X000 / INC D000 / LD>= D000 K2 / OUT Y000 / LD X000 / AND<> D000 K1 / OUT Y001 / "
     "END",
     "0 X000 1", 3, "0 D000 1\n1 Y000 1\n1 Y001 1\n1 D000 2\n2 D000 3\n"},
};

// Test names are taken from the cases, so a failure shows which behaviour broke; two cases of the
// same name would be rejected by the test framework.
INSTANTIATE_TEST_SUITE_P(Plc, ScanSemantics, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// D000 is never written and stays 0, so DIV faults in each scan that has X000 on. The number after
// "fault" is the statement counted from 0: LD is 0, MOV is 1, DIV is 2. D001 keeps the 4 that MOV
// stored, and scan 2 reports nothing because X000 is off again.
TEST(ScanFaults, DivisionByZeroIsReportedAndLeavesTheDestination) {
    std::string faults;
    const ScanCase c{"", "LD X000 / MOV K4 D001 / DIV K1 D000 D001 / END", "0 X000 1;2 X000 0", 3,
                     ""};
    EXPECT_EQ(Simulated(c, &faults), "0 D001 4\n");
    EXPECT_EQ(faults, "0 fault 2 division by zero\n1 fault 2 division by zero\n");
}

// SET leaves M000 on with nothing to reset it, so a state shared between two runtimes would show
// up in the second one, which loads the same listing and is never scanned.
TEST(ScanPrograms, ANewProgramStartsFromZeros) {
    PlcRuntime first(LoadProgram(Listing("LD X000 / SET M000 / END")));
    first.SetInput(0, true);
    first.Scan();
    // Asserted, not just expected: unless the first program really turned M000 on, the check on
    // the second would prove nothing.
    ASSERT_TRUE(first.Image().Bit(DeviceType::M, 0));
    PlcRuntime second(LoadProgram(Listing("LD X000 / SET M000 / END")));
    EXPECT_FALSE(second.Image().Bit(DeviceType::M, 0));
}

// These are the accepted neighbours of the refusals about unjoined blocks further down. In the
// first listing the rung after OUT Y000 loads two blocks and ORB joins them; in the third, AND
// after an output goes on with the same result and opens no block; the last shows that a rung
// without an output loads too.
TEST(ScanPrograms, BlocksJoinedByAnbOrOrbLoadInEveryRung) {
    // A load after an output starts a rung; one after MPP opens a block of the same rung.
    for (const char* listing :
         {"LD X000 / OUT Y000 / LD X001 / LD X002 / ORB / OUT Y001 / END",
          "LD X000 / MPS / OUT Y000 / MPP / LD X001 / OR X002 / ANB / OUT Y001 / END",
          "LD X000 / OUT Y000 / AND X001 / OUT Y001 / LD X002 / OUT Y002 / END", "LD X000 / END"})
        EXPECT_NO_THROW(LoadProgram(Listing(listing))) << listing;
}

// Lines arrive padded with blanks and ended by CR LF. The padding is no part of a statement and
// the line of blanks is none at all, so four lines give three statements.
TEST(ScanPrograms, WireLinesLoadAsTheyAreSent) {
    PlcRuntime runtime(
        LoadProgram({" LD X000   \r\n", " OUT T000 K50  \r\n", "     \r\n", " END    \r\n"}));
    EXPECT_EQ(runtime.StatementCount(), 3u);
}

// A text is cut into lines where SplitLines cuts it: CR, LF and CR LF each end a line, and a
// zero byte ends the text.
TEST(ScanPrograms, ATextIsCutIntoLinesAsSplitLinesCutsIt) {
    // A lone CR and a lone LF each end a line, so this is three statements; the blank lines in the
    // next text add none to its three.
    EXPECT_EQ(LoadProgramText("LD X000\rOUT Y000\nEND").code.size(), 3u);
    EXPECT_EQ(LoadProgramText("LD X000\r\n\r\nOUT Y000\n\nEND\r\n").code.size(), 3u);
    // The length is given because a view made from the pointer alone would stop at the zero byte
    // and never show the loader what lies behind it. Were LD X000 read, the load would be refused
    // as a statement after END.
    EXPECT_EQ(LoadProgramText(std::string_view("END\r\n\0LD X000\r\n", 14)).code.size(), 1u);
    // Gives the refusal's text, or an empty string when the program loads, so an unexpected load
    // fails the comparison instead of passing unnoticed.
    const auto refusal = [](std::string_view text) {
        try {
            LoadProgramText(text);
        } catch (const ProgramError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal("LD X000\r\n\nOUT X001\rEND\n"), "line 3: OUT cannot write X001 (an input)");
    EXPECT_EQ(refusal("\n\r\n\r"), "line 3: the program has no END");
    EXPECT_EQ(refusal(""), "line 1: the program has no END");
}

// A listing that must not load, with the full message. Its line number counts the statements from
// 1, one statement to a line.
struct RefusalCase {
    const char* name;
    const char* listing;
    const char* message;
};

class ProgramRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Each listing is refused twice, once as separate lines and once as a single text, and both ways
// of loading must give the same line and the same words.
TEST_P(ProgramRefusals, NameTheLineAndTheReason) {
    try {
        LoadProgram(Listing(GetParam().listing));
        FAIL() << "loaded";
    } catch (const ProgramError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // The same lines as one text, as a Send brings them.
    std::string text;
    // One blank in front, three behind and CR LF, with no lines added, so the numbers in the
    // expected message hold for this form as well.
    for (const std::string& line : Listing(GetParam().listing))
        text += " " + line + "   \r\n";
    try {
        LoadProgramText(text);
        FAIL() << "loaded";
    } catch (const ProgramError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

const std::string kTwelveMps = [] {
    std::string text = "LD X000";
    for (int i = 0; i < 12; ++i)
        text += " / MPS";
    return text + " / END";
}();

const RefusalCase kRefusals[] = {
    {"unknown_mnemonic", "LD X000 / FOO Y000 / END", "line 2: unknown instruction \"FOO\""},
    {"no_device", "LD q12 / END", "line 1: \"q12\" is not a device"},
    {"short_number", "LD X1 / END",
     "line 1: \"X1\" is not a device (three digits follow the letter)"},
    {"out_of_range", "LD X999 / END", "line 1: \"X999\" is out of range (000 to 255)"},
    {"constant_out_of_range", "LD= D000 K32768 / END",
     "line 1: \"K32768\" is out of range (K-32768 to K32767)"},
    {"nesting_out_of_range", "LD X000 / MC N8 / END", "line 2: \"N8\" is out of range (N0 to N7)"},
    {"writing_an_input", "LD X000 / OUT X001 / END", "line 2: OUT cannot write X001 (an input)"},
    {"timer_without_set_value", "LD X000 / OUT T000 / END",
     "line 2: OUT T000 needs a set value (K or D)"},
    {"coil_with_set_value", "LD X000 / OUT Y000 K5 / END", "line 2: OUT Y000 takes no set value"},
    {"writing_a_constant", "LD X000 / MOV D000 K5 / END",
     "line 2: MOV cannot write K5 (a constant)"},
    {"reading_a_constant_as_contact", "LD K5 / END", "line 1: LD cannot read K5"},
    {"compare_of_a_bit", "LD= D000 X000 / END", "line 1: LD= cannot read X000"},
    {"pulse_on_a_state_relay", "LD X000 / PLS S000 / END", "line 2: PLS cannot write S000"},
    {"cmp_past_m255", "LD X000 / CMP K1 K2 M254 / END",
     "line 2: CMP cannot write M254 (it needs M254 to M256)"},
    {"operand_count", "LD X000 K1 / END", "line 1: LD takes 1 operand"},
    {"anb_without_two", "LD X000 / ANB / END", "line 2: ANB and ORB need two loaded results"},
    {"and_with_nothing_loaded", "AND X000 / END", "line 1: nothing is loaded for this statement"},
    {"output_with_nothing_loaded", "OUT Y000 / END",
     "line 1: nothing is loaded for this statement"},
    {"mpp_on_empty_stack", "LD X000 / MPP / END", "line 2: MPP finds the output stack empty"},
    {"twelfth_mps", kTwelveMps.c_str(), "line 13: a 12th MPS overflows the output stack"},
    {"output_stack_left_at_end", "LD X000 / MPS / OUT Y000 / END",
     "line 4: the output stack is not empty at END"},
    {"mc_left_open", "LD X000 / MC N0 / END", "line 3: MC N0 at line 2 is not closed by an MCR"},
    {"mcr_without_mc", "LD X000 / MCR N0 / END", "line 2: MCR N0 closes no open MC"},
    {"mcr_of_another_zone", "LD X000 / MC N0 / LD X000 / MCR N1 / END",
     "line 4: MCR N1 does not close the open MC N0"},
    {"no_end", "LD X000 / OUT Y000", "line 2: the program has no END"},
    {"statement_after_end", "END / LD X000", "line 2: a statement follows END"},
    {"block_never_joined", "LD X000 / LD X001 / OUT Y000 / END",
     "line 3: the block loaded at line 2 is not closed by ANB or ORB"},
    {"inner_block_never_joined", "LD X000 / LD X001 / LD X002 / ORB / OUT Y000 / END",
     "line 5: the block loaded at line 2 is not closed by ANB or ORB"},
    {"block_open_at_end", "LD X000 / OUT Y000 / LD X001 / LD X002 / END",
     "line 5: the block loaded at line 4 is not closed by ANB or ORB"},
    {"result_of_the_output_stack_never_joined",
     "LD X000 / MPS / OUT Y000 / MPP / LD X001 / OUT Y001 / END",
     "line 6: the block loaded at line 5 is not closed by ANB or ORB"},
};

// The prefix Plc serves the scan cases as well; the framework tells the two apart by their
// fixture.
INSTANTIATE_TEST_SUITE_P(Plc, ProgramRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputScripts, RefuseLinesThatAreNoStep) {
    EXPECT_EQ(ParseInputScript("0 X000 1\n\n35 X255 0\n").size(), 2u);
    const std::pair<const char*, const char*> bad[] = {
        {"0 X000", "line 1: a step is \"SCAN DEVICE VALUE\""},
        {"\n-1 X000 1", "line 2: \"-1\" is not a scan number"},
        {"0 Y000 1", "line 1: only the inputs X000 to X255 can be driven"},
        {"0 X000 2", "line 1: an input's value is 0 or 1"},
    };
    for (const auto& [text, message] : bad) {
        try {
            ParseInputScript(text);
            // ADD_FAILURE records the script that was accepted and lets the loop go on, where FAIL
            // would return and leave the remaining scripts untried.
            ADD_FAILURE() << text;
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

}  // namespace
}  // namespace vornlet
