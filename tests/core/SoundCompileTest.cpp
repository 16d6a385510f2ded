// Checked compilation: the shapes the pipeline gets wrong, the rungs that must be refused,
// and a seeded random property: every listing the compiler emits computes its rung.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "CompilerTestSupport.h"
#include "ListingConducts.h"
#include "RungTruth.h"
#include "SheetBuilder.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungCheck.h"
#include "core/compiler/RungNetwork.h"
#include "core/compiler/SoundTranslation.h"
#include "core/device/DeviceModel.h"

namespace vornlet::testing {
namespace {

// Adds nothing to CompilerTest. It gives the suite its name and is the one base of the
// parameterised fixtures below, so set-up added here reaches the plain tests and the table-driven
// ones alike.
class SoundCompileTest : public CompilerTest {};

// One drawn rung with the exact statements expected for it. In a row, a cell ending in | is tied
// at its right edge to the row above, so "X014| X010|" under "X001 X007" puts X014 beside X001 and
// X010 beside X007.
struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    // Compared statement by statement and in order, so an equivalent listing written another way
    // still fails the case.
    std::vector<std::string> listing;
    // What the rung means where the power-flow reading cannot tell (an INV); else empty.
    std::function<OutputValues(Conditions&)> meaning = {};
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of a
    // dump of the struct's bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class FourShapesTest : public SoundCompileTest, public ::testing::WithParamInterface<ShapeCase> {};

// Judges each shape twice: by the text of its listing, then by what that listing computes. The
// text check does not end the test, so a changed listing also shows whether it still conducts
// correctly.
TEST_P(FourShapesTest, CompilesToAListingThatConductsAsDrawn) {
    BuildSheet(GetParam().rows);
    const std::vector<std::string> listing = CompiledLines();
    EXPECT_EQ(listing, GetParam().listing);
    if (!GetParam().meaning) {
        ExpectListingConducts(listing);
        return;
    }
    // The expected tables and the run of the listing share this one set of conditions. A name
    // asked for by either side must stand for the same variable, or the tables could not be
    // compared.
    Conditions conditions(CountConditions(LadderSheet));
    const OutputValues meaning = GetParam().meaning(conditions);
    OutputValues actual;
    // The comparisons below index into actual, so a listing that cannot be run, or one with
    // another number of outputs, has to end the test here.
    ASSERT_TRUE(RunListing(listing, conditions, actual));
    ASSERT_EQ(actual.size(), meaning.size());
    EXPECT_EQ(actual[0].first, meaning[0].first);
    // Tables are compared inside EXPECT_TRUE, so a failure reports only that they differ and does
    // not print them.
    EXPECT_TRUE(actual[0].second == meaning[0].second);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FourShapesTest,
    ::testing::Values(ShapeCase{"SideBySideParallels",
                                {"X001 X007 ~~ (Y000)", "X014| X010|"},
                                {"LD X001", "OR X014", "LD X007", "OR X010", "ANB", "OUT Y000"}},
                      ShapeCase{"ParallelNestedInsideABranch",
                                {"X000 X001 X002 ~~ (Y000)", "X003 X004 -|", "| X005|"},
                                {"LD X000", "AND X001", "AND X002", "LD X003", "LD X004", "OR X005",
                                 "ANB", "ORB", "OUT Y000"}},
                      ShapeCase{"LowerBranchPaddedLeft",
                                {"X000 X001 X002 ~~ (Y000)", "- - X003|"},
                                {"LD X000", "AND X001", "AND X002", "OR X003", "OUT Y000"}},
                      ShapeCase{"InvInsideABranch",
                                {"X000 X001 INV ~~ (Y000)", "X002 - -|"},
                                {"LD X000", "AND X001", "INV", "OR X002", "OUT Y000"},
                                [](Conditions& c) {
                                    // The names must be spelled as the run of the listing spells
                                    // them, "device " and then the operand;
                                    // RungGenerator::ContactValue follows the same spelling.
                                    const TruthTable x0 = c.Of("device X000");
                                    const TruthTable x1 = c.Of("device X001");
                                    const TruthTable x2 = c.Of("device X002");
                                    // INV inverts the result of its own branch so far, here X000
                                    // AND X001, and X002 joins afterwards. With X000 and X001 on
                                    // and X002 off the output is off; turning X000 off turns it
                                    // on.
                                    return OutputValues{{"OUT Y000", (!(x0 & x1)) | x2}};
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::vector<std::string> rows;
    std::string message;  // empty: the rung's own "cannot be written" text with the reason
    // Checked against Reason() in each case, also where message is set and what() therefore
    // carries another text.
    std::string reason;
    int firstLine;
    int lastLine;
    int faultCol;
    int faultRow;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusalTest : public SoundCompileTest, public ::testing::WithParamInterface<RefusalCase> {};

// Only RungError is caught, so an exception of another type leaves the test body and GoogleTest
// counts it as a failure. The fields are checked with EXPECT, which shows all wrong ones in one
// run.
TEST_P(RefusalTest, NamesTheRungTheReasonAndTheCell) {
    const RefusalCase& c = GetParam();
    BuildSheet(c.rows);
    try {
        CompileListing();
        // Reached only when the compile returns normally; FAIL then records the failure and
        // returns from the test.
        FAIL() << "compiled";
    } catch (const RungError& e) {
        const std::string own = "Rung at lines " + std::to_string(c.firstLine) + " to " +
                                std::to_string(c.lastLine) +
                                " cannot be written as a statement list: " + c.reason;
        EXPECT_EQ(std::string(e.what()), c.message.empty() ? own : c.message);
        EXPECT_EQ(e.Reason(), c.reason);
        EXPECT_EQ(e.FirstLine(), c.firstLine);
        EXPECT_EQ(e.LastLine(), c.lastLine);
        EXPECT_EQ(e.FaultCol(), c.faultCol);
        EXPECT_EQ(e.FaultRow(), c.faultRow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"Bridge",
                    {"- - - - - - - - - - - -", "A X B ~~ (Y000)", "| E F|", "C D|"},
                    "",
                    "the link in line 3, column 3 crosses between branches (a bridge)",
                    2,
                    4,
                    2,
                    2},
        RefusalCase{"ElementNoPathLeadsThrough",
                    {"X000 X001 X002 ~~ (Y000)", "X003| . X004|"},
                    "",
                    "no path from the rail reaches the element in line 2, column 3",
                    1,
                    2,
                    2,
                    1},
        RefusalCase{"GapOnTheMainLine",
                    {"X000 . - - - - - - - - - (Y000)"},
                    "",
                    "line 1 has a gap: the empty cell in column 2 opens the path to its output",
                    1,
                    1,
                    1,
                    0},
        RefusalCase{"GapInAnOutputLine",
                    {"X000 ~~ (Y000)", "| X001 . ~~ (Y001)"},
                    "",
                    "line 2 has a gap: the empty cell in column 3 opens the path to its output",
                    1,
                    2,
                    2,
                    1},
        RefusalCase{"OutputNoPathReaches",
                    {"X000 ~~ (Y000)", ". . . . . . . . . . . (Y001)", "|"},
                    "",
                    "no path from the rail reaches the output in line 2, column 12",
                    1,
                    3,
                    11,
                    1},
        RefusalCase{"InvWithNothingBeforeIt",
                    {"X000 X001 ~~ (Y000)", "INV X002|"},
                    "List index out of bounds (-1)",
                    "the INV in line 2, column 1 has nothing to its left in its branch",
                    1,
                    2,
                    0,
                    1},
        RefusalCase{"BranchOfOnlyLines",
                    {"X000 X001 ~~ (Y000)", "- -|"},
                    "List index out of bounds (-1)",
                    "a branch of only lines shorts the parallel contacts at line 1, column 1",
                    1,
                    2,
                    0,
                    0},
        RefusalCase{"OutputStraightFromTheRail",
                    {"- - - - - - - - - - - (Y000)"},
                    "",
                    "the output in line 1, column 12 has no contact between it and the rail",
                    1,
                    1,
                    11,
                    0},
        RefusalCase{"LinesAboveTheFirstRung",
                    {"X000 . (Y000)", "", "X001 ~~ (Y001)"},
                    "",
                    "these lines lie above the first rung and belong to no rung",
                    1,
                    1,
                    0,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// The blank row parts the two rungs. The first needs LD and OUT, the second the six statements of
// the SideBySideParallels shape, which makes eight; the expected nine therefore includes one
// statement that belongs to neither rung.
TEST_F(SoundCompileTest, SummaryCountsTheRungsAndStatementsWritten) {
    BuildSheet({"X000 ~~ (Y000)", "", "X001 X007 ~~ (Y001)", "X014| X010|"});
    const Listing listing = CompileLadder();
    EXPECT_EQ(listing.summary.rungs, 2);
    EXPECT_EQ(listing.summary.statements, 9);
    EXPECT_EQ(listing.statements.size(), 9u);
    EXPECT_EQ(CompileSummaryText(listing.summary),
              "2 rungs and 9 statements written; every rung was checked against the diagram.");
    BuildSheet({"X000 . (Y000)"});
    EXPECT_THROW(CompileLadder(), RungError);
    // The refused compile leaves the listing of the one before it in the grid.
    EXPECT_EQ(ListingRowCount(), 10);
}

// A twelve-column sheet forks at most at eleven junctions along one path, so the deepest
// drawable rung needs exactly the eleven levels the controller's output stack holds.
TEST_F(SoundCompileTest, StaircaseOfElevenForksUsesTheWholeOutputStack) {
    // The main line has eleven contacts in columns 0 to 10, so there is a junction at the right
    // edge of each, and the output stands in column 11.
    std::vector<std::string> rows = {
        "X000 X001 X002 X003 X004 X005 X006 X007 X008 X009 X010 (Y000)"};
    // Row k forks at column 11 - k: empty cells to the left, the link at the fork, lines to its
    // right and output Y(100 + k) at the end. Row 1 forks at column 10 with Y101, row 11 at column
    // 0 with Y111, so lower rows always fork further left.
    for (int k = 1; k <= 11; ++k) {
        std::string row;
        const int fork = 11 - k;
        for (int c = 0; c < 12; ++c) {
            const bool link = c == fork;
            const std::string body = c == 11    ? "(Y" + std::to_string(100 + k) + ")"
                                     : c > fork ? "-"
                                                : ".";
            row += (c ? " " : "") + (link ? std::string("|") : body);
        }
        rows.push_back(row);
    }
    // A link reaches only one row up, so a fork in row r needs a link in the same column of each
    // row between it and the main line. Row 3 forks at column 8, so rows 1 and 2 get a link there
    // too. Row 0 needs none, because the link in row 1 already reaches it.
    for (size_t r = 1; r < rows.size(); ++r) {
        // Each link chain runs up through the lines above it, whose cells there are empty.
        for (size_t above = 1; above < r; ++above) {
            // Rows are kept as text, so a row is split at blanks, one cell is changed and the row
            // is joined again with single blanks.
            std::vector<std::string> cells;
            std::istringstream in(rows[above]);
            for (std::string t; in >> t;)
                cells.push_back(t);
            const int fork = 11 - static_cast<int>(r);
            // Row r forks left of every row above it, so this cell is empty there or, at most, a
            // link; no line or output is overwritten.
            if (cells[static_cast<size_t>(fork)] == ".")
                cells[static_cast<size_t>(fork)] = "|";
            std::string joined;
            for (size_t c = 0; c < cells.size(); ++c)
                joined += (c ? " " : "") + cells[c];
            rows[above] = joined;
        }
    }
    BuildSheet(rows);
    const std::vector<std::string> listing = CompiledLines();
    // One push for each of the eleven forks. Fewer would mean that some fork was written without
    // sharing its result, and the test would no longer fill the stack.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), "MPS"), 11);
    ExpectListingConducts(listing);
}

// Only a network built by hand can share deeper: twelve forks, each continuing first.
TEST_F(SoundCompileTest, DeeperSharingThanTheOutputStackIsRefused) {
    // The last node of the chain has an output but no child, so it does not fork. With a depth of
    // 11 there are 13 nodes, and 12 of them hold both an output and a child: one fork more than
    // the stack can hold.
    const int levels = kOutputStackDepth + 2;
    RungNetwork net;
    net.tree = ForkNode{};
    for (int i = 0; i < levels; ++i)
        net.outputs.push_back({"OUT Y" + std::to_string(i), i, 11, 0});
    // Walks down to the newest node. Each children vector receives a single element and is not
    // touched again, so the pointer into it stays valid while the chain grows.
    ForkNode* at = &*net.tree;
    for (int level = 0; level < levels; ++level) {
        NetItem contact;
        contact.kind = ElementKind::NormallyOpen;
        contact.operands = "X" + std::to_string(level);
        // Output numbers run against the depth: the first node holds output 12, the last one
        // output 0. The outputs further down come first in order, so each fork has to keep its
        // result on the stack while the rest of the chain is written.
        at->children.push_back(ForkNode{{contact}, {levels - 1 - level}, {}});
        at = &at->children.back();
    }
    // Called directly on the network, so the fault comes back in the result instead of as a
    // RungError; it must be present before its reason is read.
    const RungStatements written = WriteRungStatements(net);
    ASSERT_TRUE(written.fault);
    EXPECT_EQ(written.fault->reason,
              "its outputs need more than the 11 levels of the output stack");
}

// A fragment of statements and the verdict it must get against the one rung that JudgesTheFragment
// draws.
struct FragmentCase {
    const char* name;
    std::vector<std::string> fragment;
    CheckVerdict verdict;
    friend void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.name; }
};

class FragmentCheckTest : public SoundCompileTest,
                          public ::testing::WithParamInterface<FragmentCase> {};

// The rung means Y000 = (X000 OR X002) AND X001 and Y001 = X000 OR X002, because the second output
// leaves from the junction before X001. Each verdict in the table below is relative to these two
// functions.
TEST_P(FragmentCheckTest, JudgesTheFragment) {
    const RungNetwork net =
        AnalyseRungNetwork(BuildRows({"X000 X001 ~~ (Y000)", "X002| ~~ (Y001)"}));
    const RungMeaning meaning(net);
    EXPECT_EQ(meaning.Check(GetParam().fragment), GetParam().verdict);
}

// Same needs equal functions for the same outputs in the same order: OutputsSwapped computes both
// correctly and still differs. Differs is for fragments that run but give other outputs or
// functions. Invalid is for those that cannot run at all: an instruction finds too few results or
// an empty stack, pushes go beyond eleven levels, or a pushed result is left over at the end.
INSTANTIATE_TEST_SUITE_P(
    Fragments, FragmentCheckTest,
    ::testing::Values(
        FragmentCase{"Right",
                     {"LD X000", "OR X002", "MPS", "AND X001", "OUT Y000", "MPP", "OUT Y001"},
                     CheckVerdict::Same},
        // Another order of the same functions: only the decision diagrams can tell them equal.
        FragmentCase{"BranchesTheOtherWayRound",
                     {"LD X002", "OR X000", "MPS", "AND X001", "OUT Y000", "MPP", "OUT Y001"},
                     CheckVerdict::Same},
        FragmentCase{
            "SecondOutputAsItsOwnBlock",
            {"LD X000", "OR X002", "AND X001", "OUT Y000", "LD X002", "OR X000", "OUT Y001"},
            CheckVerdict::Same},
        FragmentCase{"OutputsSwapped",
                     {"LD X000", "OR X002", "MPS", "OUT Y001", "MPP", "AND X001", "OUT Y000"},
                     CheckVerdict::Differs},
        FragmentCase{"OneOutputMissing",
                     {"LD X000", "OR X002", "AND X001", "OUT Y000"},
                     CheckVerdict::Differs},
        FragmentCase{"WrongCondition",
                     {"LD X000", "ORI X002", "MPS", "AND X001", "OUT Y000", "MPP", "OUT Y001"},
                     CheckVerdict::Differs},
        FragmentCase{"AnbWithOneResult", {"LD X000", "ANB"}, CheckVerdict::Invalid},
        FragmentCase{"OrbWithNothing", {"ORB"}, CheckVerdict::Invalid},
        FragmentCase{"MrdOnAnEmptyStack", {"LD X000", "MRD"}, CheckVerdict::Invalid},
        FragmentCase{"MppOnAnEmptyStack", {"LD X000", "MPP"}, CheckVerdict::Invalid},
        FragmentCase{"AndWithNothingLoaded", {"AND X000"}, CheckVerdict::Invalid},
        FragmentCase{"InvWithNothingLoaded", {"INV"}, CheckVerdict::Invalid},
        FragmentCase{"OutputWithNothingLoaded", {"OUT Y000"}, CheckVerdict::Invalid},
        FragmentCase{"StackLeftFull", {"LD X000", "MPS", "OUT Y000"}, CheckVerdict::Invalid},
        FragmentCase{"TwelveLevels",
                     {"LD X000", "MPS", "MPS", "MPS", "MPS", "MPS", "MPS", "MPS", "MPS", "MPS",
                      "MPS", "MPS", "MPS"},
                     CheckVerdict::Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

// The check reads a line in place when splitting it at blanks and controls and joining the
// words gives it back, eight characters at a time; any other line is split. Either way a line
// means what its words mean: each case replaces one line of a right fragment, on both sides of
// where eight characters read together end.
struct LineFormCase {
    // line is an index, 0 to 2, into the right fragment of the test below, and text takes the
    // place of that line.
    const char* name;
    size_t line;
    std::string text;
    CheckVerdict verdict;
    friend void PrintTo(const LineFormCase& c, std::ostream* os) { *os << c.name; }
};

class LineFormTest : public SoundCompileTest, public ::testing::WithParamInterface<LineFormCase> {};

TEST_P(LineFormTest, ReadsTheLineAsItsWords) {
    // A comparison and a MOV are used because their statements, "LD= D000 K10" and "MOV K10 D000",
    // are twelve characters long and so go past the first eight, while "AND X001" is exactly
    // eight.
    const RungNetwork net = AnalyseRungNetwork(BuildRows({"=D000,K10 X001 ~~ {MOV,K10,D000}"}));
    std::vector<std::string> fragment = {"LD= D000 K10", "AND X001", "MOV K10 D000"};
    const RungMeaning meaning(net);
    // Proves that the unchanged fragment is right. Without it, a Differs case could pass because
    // of some fault in the other two lines.
    ASSERT_EQ(meaning.Check(fragment), CheckVerdict::Same);
    fragment[GetParam().line] = GetParam().text;
    EXPECT_EQ(meaning.Check(fragment), GetParam().verdict);
}

// The cases place blanks by position: in "LD=  D000 K10" they are characters 3 and 4, in "LD= D000
// K10" 8 and 9, and in "MOV K10  D000" 7 and 8, one on each side of the boundary. OnlyBlanks has
// no words, so the AND drops out and the shorter fragment is still valid but differs. The literals
// holding \x01 and \xE9 are split in two because a hex escape would otherwise take in the digits
// that follow.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineFormTest,
    ::testing::Values(
        LineFormCase{"TwoBlanksInTheFirstEight", 0, "LD=  D000 K10", CheckVerdict::Same},
        LineFormCase{"TwoBlanksInTheNextEight", 0, "LD= D000  K10", CheckVerdict::Same},
        LineFormCase{"TwoBlanksWhereEightEnd", 2, "MOV K10  D000", CheckVerdict::Same},
        LineFormCase{"BlanksAtTheStart", 1, "  AND X001", CheckVerdict::Same},
        LineFormCase{"BlankAtTheEndOfEight", 1, "AND X001 ", CheckVerdict::Same},
        LineFormCase{"BlankAtTheEndOfTwelve", 0, "LD= D000 K10 ", CheckVerdict::Same},
        LineFormCase{"QuotedOperand", 1, "AND \"X001\"", CheckVerdict::Same},
        LineFormCase{"QuotedOperandPastEight", 0, "LD= D000 \"K10\"", CheckVerdict::Same},
        LineFormCase{"TabBetweenWords", 1, "AND\tX001", CheckVerdict::Same},
        LineFormCase{"TabPastEight", 2, "MOV K10\tD000", CheckVerdict::Same},
        LineFormCase{"ControlInAWord", 1,
                     "AND X0\x01"
                     "01",
                     CheckVerdict::Differs},
        LineFormCase{"HighByteInAWord", 1,
                     "AND X\xE9"
                     "01",
                     CheckVerdict::Differs},
        LineFormCase{"OtherOperand", 1, "AND X002", CheckVerdict::Differs},
        LineFormCase{"OtherOutputPastEight", 2, "MOV K10 D001", CheckVerdict::Differs},
        LineFormCase{"OnlyBlanks", 1, "   ", CheckVerdict::Differs}),
    [](const auto& info) { return std::string(info.param.name); });

// The compile reads every rung with one reader: what a tall rung left in its buffers must not
// show in the next, shorter one.
TEST_F(SoundCompileTest, OneReaderReadsEachRungAsIfAlone) {
    // Builds a rung of 29 rows, with X012 to X039 all tied in parallel to X000. It is read first,
    // so that the reader's buffers are at their fullest before the short rungs follow.
    std::vector<std::string> column = {"X000 X001 ~~ (Y000)"};
    for (int i = 2; i < 30; ++i)
        column.push_back("X0" + std::to_string(10 + i) + "|");
    const std::vector<std::vector<std::string>> rungs = {
        BuildRows(column),
        BuildRows({"X000 X001 ~~ (Y000)", "X002| ~~ (Y001)"}),
        BuildRows({"X003 X004 ~~ (Y002)"}),
        BuildRows({"X000 X001 X002 ~~ (Y000)", "X003 X004 -|", "| X005|"}),
    };
    // Puts the counts of nodes, edges and links in front of the statements, so that a leftover
    // from an earlier rung shows even where it would not change a statement.
    const auto written = [](const RungNetwork& net) {
        std::string text = std::to_string(net.nodeCount) + " nodes, " +
                           std::to_string(net.edges.size()) + " edges, " +
                           std::to_string(net.links.size()) + " links:";
        for (const std::string& line : WriteRungStatements(net).lines)
            text += " " + line + ";";
        return text;
    };
    // Must stay outside the loop: the test is about one reader going from rung to rung, compared
    // each time with a fresh analysis.
    RungNetworkReader reader;
    for (size_t k = 0; k < rungs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(written(reader.Read(rungs[k], 0)), written(AnalyseRungNetwork(rungs[k])));
    }
    // A fixed text, since the loop only shows that both ways agree and not that they are right.
    // The eleven cells before the output, two contacts and nine lines, give 11 edges between 12
    // nodes.
    EXPECT_EQ(written(reader.Read(rungs[2], 0)),
              "12 nodes, 11 edges, 0 links: LD X003; AND X004; OUT Y002;");
}

// The compile checks every rung with one meaning: what a tall rung, or a fragment naming
// conditions of its own, left in its storage must not change the verdicts on the next rung.
TEST_F(SoundCompileTest, OneMeaningJudgesEachRungAsIfAlone) {
    // Rows 2 to 59 add M102 to M159 in parallel with X000. With X000 and X001 that makes 60
    // conditions, far more than the rungs after it use.
    std::vector<std::string> column = {"X000 X001 ~~ (Y000)"};
    for (int i = 2; i < 60; ++i)
        column.push_back("M" + std::to_string(100 + i) + "|");
    const std::vector<std::string> small = {"X000 X001 ~~ (Y000)", "X002| ~~ (Y001)"};
    const std::vector<std::string> right = {"LD X000",  "OR X002", "MPS",     "AND X001",
                                            "OUT Y000", "MPP",     "OUT Y001"};
    // The same functions as right with the OR taken the other way round, so the verdict cannot
    // come from comparing text.
    const std::vector<std::string> swapped = {"LD X002",  "OR X000", "MPS",     "AND X001",
                                              "OUT Y000", "MPP",     "OUT Y001"};
    // X005 is no condition of the rung: its OR with its negation is true.
    const std::vector<std::string> foreign = {"LD X000", "OR X002",  "MPS", "AND X001",
                                              "LD X005", "ORI X005", "ANB", "OUT Y000",
                                              "MPP",     "OUT Y001"};
    // Extra blanks and an empty line in the middle; the line without words adds no statement, so
    // this fragment means the same as right.
    const std::vector<std::string> spaced = {" LD  X000",  "OR X002 ", "MPS", "AND X001",
                                             "OUT   Y000", "",         "MPP", "OUT Y001"};
    // One rung and the fragments to try on it. verdicts[f] belongs to fragments[f], so both lists
    // must have the same length.
    struct Step {
        std::vector<std::string> rows;
        std::vector<std::vector<std::string>> fragments;
        std::vector<CheckVerdict> verdicts;
    };
    // The order is the point of the test. The small rung follows the tall one twice, a rung
    // without a meaning comes in between, and X005, which foreign names while it is no condition
    // of the rung, becomes a real condition in the fourth step.
    const std::vector<Step> steps = {
        {column, {right}, {CheckVerdict::Differs}},
        {small,
         {right, swapped, foreign, spaced},
         {CheckVerdict::Same, CheckVerdict::Same, CheckVerdict::Same, CheckVerdict::Same}},
        {{"X000 X001"}, {right}, {CheckVerdict::NoMeaning}},  // no output
        {{"X005 X002 ~~ (Y000)"},
         {{"LD X005", "AND X002", "OUT Y000"}, {"LD X002", "AND X005", "OUT Y000"}, right},
         {CheckVerdict::Same, CheckVerdict::Same, CheckVerdict::Differs}},
        {column, {right}, {CheckVerdict::Differs}},
        {small, {swapped, right}, {CheckVerdict::Same, CheckVerdict::Same}},
    };
    // Before its first Read the object holds no meaning, and Check answers NoMeaning instead of
    // judging the fragment.
    RungMeaning reused;
    EXPECT_FALSE(reused.Known());
    EXPECT_EQ(reused.Check(right), CheckVerdict::NoMeaning);
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const RungNetwork net = AnalyseRungNetwork(BuildRows(steps[k].rows));
        reused.Read(net);
        // A meaning built for this rung alone. Both objects are held to the verdict in the table,
        // so the two agreeing on a wrong answer does not pass.
        const RungMeaning alone(net);
        EXPECT_EQ(reused.Known(), alone.Known());
        for (size_t f = 0; f < steps[k].fragments.size(); ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(reused.Check(steps[k].fragments[f]), steps[k].verdicts[f]);
            EXPECT_EQ(alone.Check(steps[k].fragments[f]), steps[k].verdicts[f]);
        }
    }
}

// Random series-parallel rungs, drawn the way people draw them, with what they mean.
class RungGenerator {
public:
    // The seed fixes the sequence of rungs, so a failing rung comes up again in the next run with
    // the same standard library.
    explicit RungGenerator(unsigned seed) : rng_(seed) {}

    // The drawing together with a function that computes what it means. The function is made from
    // the expression the rows were drawn from and not from the rows, so it does not depend on how
    // the compiler reads a drawing.
    struct Rung {
        std::vector<std::string> rows;
        std::vector<std::string> outputs;
        bool hasInv = false;
        std::function<OutputValues(Conditions&)> meaning;
    };

    // Draws until Make accepts a rung. Each try starts from an empty Rung, because Make may
    // already have added rows when it rejects one.
    Rung Next() {
        for (;;) {
            Rung rung;
            if (Make(rung))
                return rung;
        }
    }

private:
    // The expression tree behind a rung. Contact and Inv are leaves and use token; Series and
    // Parallel use kids, from left to right or from top to bottom.
    struct Expr {
        enum Type { Contact, Inv, Series, Parallel } type = Contact;
        std::string token;
        std::vector<Expr> kids;
    };

    // Uniform in 0 to n - 1. n must be at least 1, since the distribution needs a range that is
    // not empty; the callers that compute n keep to this.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Three of the seven prefixes are empty, so plain contacts are the most frequent. Only nine
    // devices and three registers are used, so the same condition often occurs at several places
    // in a rung.
    Expr Contact() {
        static const char* kinds[] = {"", "", "", "/", "^", "_", ">"};
        const std::string prefix = kinds[Pick(7)];
        const std::string device = "X00" + std::to_string(Pick(9));
        return {Expr::Contact,
                prefix == ">" ? ">D00" + std::to_string(Pick(3)) + ",K5" : prefix + device,
                {}};
    }

    // Gives one to four items at the top level and one to three inside a branch. A series is never
    // empty and never starts with INV, so the generator does not draw the refused shapes
    // BranchOfOnlyLines and InvWithNothingBeforeIt.
    Expr SeriesOf(int depth) {
        Expr s{Expr::Series, "", {}};
        const int items = 1 + Pick(depth == 0 ? 4 : 3);
        for (int i = 0; i < items; ++i) {
            const int roll = Pick(10);
            // Nesting ends at depth 3, where a roll below 3 falls through to a plain contact; this
            // is what bounds the recursion.
            if (roll < 3 && depth < 3) {
                Expr p{Expr::Parallel, "", {}};
                const int branches = 2 + Pick(2);
                for (int b = 0; b < branches; ++b)
                    p.kids.push_back(SeriesOf(depth + 1));
                s.kids.push_back(p);
            } else if (roll == 3 && i > 0) {
                s.kids.push_back({Expr::Inv, "INV", {}});
            } else {
                s.kids.push_back(Contact());
            }
        }
        return s;
    }

    // Width and height in cells: a series adds widths and takes the tallest item, a parallel takes
    // the widest branch and adds heights. X000 followed by a parallel of "X001 X002" and "X003" is
    // 1 + 2 = 3 wide and 2 high.
    static std::pair<int, int> Size(const Expr& e) {
        if (e.type == Expr::Series) {
            int w = 0, h = 1;
            for (const auto& k : e.kids) {
                const auto [kw, kh] = Size(k);
                w += kw;
                h = std::max(h, kh);
            }
            return {w, h};
        }
        if (e.type == Expr::Parallel) {
            int w = 0, h = 0;
            for (const auto& k : e.kids) {
                const auto [kw, kh] = Size(k);
                w = std::max(w, kw);
                h += kh;
            }
            return {w, h};
        }
        return {1, 1};
    }

    using Grid = std::vector<std::vector<std::string>>;

    // Sets the content of a cell and adds empty rows of twelve cells as needed. A link already in
    // the cell is kept, so Put and Link give the same cell in either order: "|" becomes "X001|".
    static void Put(Grid& g, int r, int c, const std::string& token) {
        while (static_cast<int>(g.size()) <= r)
            g.emplace_back(12, ".");
        auto& cell = g[static_cast<size_t>(r)][static_cast<size_t>(c)];
        cell = token + (cell.back() == '|' ? "|" : "");
    }

    // Ties the right edge of a cell to the row above. Linking twice changes nothing, which matters
    // because nested parallels and forks may pass through the same cell. Callers start at row 1,
    // as row 0 has nothing above it.
    static void Link(Grid& g, int r, int c) {
        while (static_cast<int>(g.size()) <= r)
            g.emplace_back(12, ".");
        auto& cell = g[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (cell.back() != '|')
            cell = cell == "." ? "|" : cell + "|";
    }

    // Draws an expression with its top left corner at row r, column c, taking exactly the cells
    // that Size reports. The two must agree, or neighbouring items would overlap or leave gaps.
    void Layout(const Expr& e, int r, int c, Grid& g) {
        if (e.type == Expr::Series) {
            for (const auto& k : e.kids) {
                Layout(k, r, c, g);
                c += Size(k).first;
            }
        } else if (e.type == Expr::Parallel) {
            const int width = Size(e).first;
            int top = r;
            int previousTop = r;
            for (const auto& k : e.kids) {
                const auto [kw, kh] = Size(k);
                const bool padLeft = Pick(3) == 0;
                // A branch narrower than the parallel is filled up with lines on one side. For a
                // one-cell branch in a width of 3 at column 0, padding left puts lines in columns
                // 0 and 1 and the branch in 2; otherwise the branch is in 0 and the lines in 1 and
                // 2.
                const int start = padLeft ? c + width - kw : c;
                for (int p = 0; p < width - kw; ++p)
                    Put(g, top, padLeft ? c + p : c + kw + p, "-");
                Layout(k, top, start, g);
                // Links run from just below the top of the previous branch down to the top of this
                // one, through any lower rows the previous branch has. If that branch is two rows
                // high, both rows 1 and 2 are linked. For the first branch the loop does not run.
                for (int row = previousTop + 1; row <= top; ++row) {
                    // The left side of a parallel is the right edge of the column before it. At
                    // column 0 the branches start at the rail itself and need no link.
                    if (c > 0)
                        Link(g, row, c - 1);
                    Link(g, row, c + width - 1);
                }
                previousTop = top;
                top += kh;
            }
        } else {
            Put(g, r, c, e.token);
        }
    }

    // acc is the result arriving from the left, and the return value is the result after e. INV
    // therefore inverts everything gathered so far in its own series.
    static TruthTable Eval(const Expr& e, Conditions& cond, TruthTable acc) {
        if (e.type == Expr::Series) {
            for (const auto& k : e.kids)
                acc = Eval(k, cond, acc);
            return acc;
        }
        if (e.type == Expr::Parallel) {
            TruthTable any = cond.False();
            // Each branch starts from true and not from acc, so an INV inside it inverts that
            // branch only. For X000 before a parallel of "X001 INV" and "X002" the result is X000
            // AND (NOT X001 OR X002); starting from acc would let the INV turn the output on while
            // X000 is off.
            for (const auto& k : e.kids)
                any = any | Eval(k, cond, cond.True());
            return acc & any;
        }
        if (e.type == Expr::Inv)
            return !acc;
        return acc & ContactValue(e.token, cond);
    }

    // Turns a token into the condition name that the run of the listing uses: ">D001,K5" becomes
    // "> D001 K5". The ^ and _ forms have names of their own and so are variables independent of
    // the device's plain state.
    static TruthTable ContactValue(const std::string& token, Conditions& cond) {
        const char p = token[0];
        if (p == '/')
            return !cond.Of("device " + token.substr(1));
        if (p == '^')
            return cond.Of("P " + token.substr(1));
        if (p == '_')
            return cond.Of("F " + token.substr(1));
        if (p == '>') {
            const size_t comma = token.find(',');
            return cond.Of("> " + token.substr(1, comma - 1) + " " + token.substr(comma + 1));
        }
        return cond.Of("device " + token);
    }

    // Draws one rung, or returns false when it is too wide or has too many conditions. The meaning
    // is set only for an accepted rung.
    bool Make(Rung& rung) {
        const Expr main = SeriesOf(0);
        const auto [w, h] = Size(main);
        // At most 8 columns for the main network and 2 for the tail leave column 10 for a line and
        // column 11 for the output.
        if (w > 8)
            return false;
        Grid g;
        Layout(main, 0, 0, g);
        // Row 0 after the main network: a few contacts or an INV, then lines to the output.
        std::vector<Expr> tail;
        for (int i = Pick(3); i > 0; --i)
            tail.push_back(Pick(4) == 0 ? Expr{Expr::Inv, "INV", {}} : Contact());
        for (size_t i = 0; i < tail.size(); ++i)
            Put(g, 0, w + static_cast<int>(i), tail[i].token);
        for (int c = w + static_cast<int>(tail.size()); c < 11; ++c)
            Put(g, 0, c, "-");
        Put(g, 0, 11, "(Y000)");
        // Further outputs fork off row 0 at non-increasing columns, one row each below.
        struct Fork {
            // The fork leaves row 0 at the right edge of this column.
            int col;
            std::vector<Expr> own;
        };
        std::vector<Fork> forks;
        int limit = 9;
        for (int k = Pick(3); k > 0; --k) {
            // The fork is never left of the end of the main network, and never right of the one
            // before. With w = 3 the first lies in columns 2 to 9. A later fork's links pass
            // through the rows of earlier ones, so a column further right would tie them into an
            // earlier output's line.
            const int col = w - 1 + Pick(limit - (w - 1) + 1);
            limit = col;
            Fork f{col, {}};
            // Own contacts start at col + 1 and stop before column 10. At column 9 there is no
            // room and the pick is always 0; at column 8 there is at most one. An INV may come
            // first here, because the shared result lies to its left.
            for (int i = Pick(std::min(3, 10 - col)); i > 0; --i) {
                f.own.push_back(Pick(4) == 0 ? Expr{Expr::Inv, "INV", {}} : Contact());
            }
            forks.push_back(f);
        }
        int row = static_cast<int>(std::max<size_t>(g.size(), static_cast<size_t>(h)));
        for (size_t j = 0; j < forks.size(); ++j, ++row) {
            const Fork& f = forks[j];
            for (int r = 1; r <= row; ++r)
                Link(g, r, f.col);
            int c = f.col + 1;
            for (const auto& e : f.own)
                Put(g, row, c++, e.token);
            for (; c < 11; ++c)
                Put(g, row, c, "-");
            Put(g, row, 11, "(Y00" + std::to_string(j + 1) + ")");
        }
        for (const auto& line : g) {
            std::string text;
            for (size_t c = 0; c < line.size(); ++c)
                text += (c ? " " : "") + line[c];
            rung.rows.push_back(text);
            rung.hasInv = rung.hasInv || text.find("INV") != std::string::npos;
        }
        // A truth table doubles with each condition, so the limit of 14 keeps it to 16,384
        // entries.
        if (CountConditions(BuildRows(rung.rows)) > 14)
            return false;
        // w copied by name: clang 14 cannot capture a structured binding itself.
        rung.meaning = [main, tail, forks, w = w](Conditions& cond) {
            OutputValues values;
            // atCol[c] is the result on row 0 at the right edge of column c. Columns before w - 1
            // stay false and are not read, since no fork lies there. Lines carry the last result
            // on to column 10.
            std::vector<TruthTable> atCol(12, cond.False());
            TruthTable acc = Eval(main, cond, cond.True());
            atCol[static_cast<size_t>(w - 1)] = acc;
            for (size_t i = 0; i < tail.size(); ++i) {
                acc = Eval(tail[i], cond, acc);
                atCol[static_cast<size_t>(w) + i] = acc;
            }
            for (size_t c = static_cast<size_t>(w) + tail.size(); c < 11; ++c)
                atCol[c] = acc;
            // The values are listed from the top row down, Y000 and then Y001 and Y002, because
            // the test compares them with the listing's outputs by position.
            values.emplace_back("OUT Y000", acc);
            for (size_t j = 0; j < forks.size(); ++j) {
                TruthTable v = atCol[static_cast<size_t>(forks[j].col)];
                for (const auto& e : forks[j].own)
                    v = Eval(e, cond, v);
                values.emplace_back("OUT Y00" + std::to_string(j + 1), v);
            }
            return values;
        };
        return true;
    }

    std::mt19937 rng_;
};

// Compares each listing with the meaning of the expression, which also covers INV. Rungs without
// one are checked against the power flow in the drawing as well, a second reading independent of
// Eval.
TEST_F(SoundCompileTest, EverySeriesParallelRungCompilesToWhatItMeans) {
    RungGenerator generator(20261222);
    for (int i = 0; i < 400; ++i) {
        StartCompilerModule();
        const RungGenerator::Rung rung = generator.Next();
        BuildSheet(rung.rows);
        SCOPED_TRACE(::testing::PrintToString(rung.rows));
        std::vector<std::string> listing;
        // Refusing any of these rungs is a failure: the generator draws only shapes that a
        // statement list can express.
        ASSERT_NO_THROW(listing = CompiledLines());
        const int vars = CountConditions(LadderSheet);
        Conditions conditions(vars);
        const OutputValues meaning = rung.meaning(conditions);
        OutputValues actual;
        ASSERT_TRUE(RunListing(listing, conditions, actual)) << ::testing::PrintToString(listing);
        ASSERT_EQ(actual.size(), meaning.size());
        for (size_t k = 0; k < actual.size(); ++k) {
            ASSERT_EQ(actual[k].first, meaning[k].first);
            ASSERT_TRUE(actual[k].second == meaning[k].second)
                << actual[k].first << " " << ::testing::PrintToString(listing);
        }
        if (!rung.hasInv)
            ExpectListingConducts(listing);
    }
}

// A tall mesh of contacts and links, hundreds of conditions: refused as a bridge at once,
// without building the power-flow diagrams that such a mesh makes explode.
TEST_F(SoundCompileTest, TallMeshIsRefusedAsABridge) {
    // A fixed seed, so each run with the same standard library gets the same mesh.
    std::mt19937 rng(9);
    const auto chance = [&rng](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    std::vector<std::string> rows = {"X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 (Y0)"};
    for (int r = 1; r <= 40; ++r) {
        std::string row;
        for (int c = 0; c < 11; ++c) {
            // 11 * r + c gives each contact a device of its own, from X11 in row 1 to X450 in row
            // 40, so no two contacts share a condition.
            const std::string cell = chance(20) ? "-" : "X" + std::to_string(11 * r + c);
            row += cell + (chance(35) ? "| " : " ");
        }
        rows.push_back(row + "(Y" + std::to_string(r) + ")");
    }
    BuildSheet(rows);
    try {
        CompileListing();
        FAIL() << "compiled";
    } catch (const RungError& e) {
        // Only the kind of fault is checked; which link is named first is left open.
        EXPECT_NE(e.Reason().find("(a bridge)"), std::string::npos) << e.Reason();
    }
}

// Cells thrown at random, links too: whatever compiles must conduct as drawn.
TEST_F(SoundCompileTest, EveryListingOfRandomCellsConductsAsDrawn) {
    std::mt19937 rng(4242);
    // The count at the end of the test rests on the exact sequence of these draws. Adding,
    // removing or reordering one changes every sheet after it.
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Without this count, a compiler that refused every sheet would pass the loop without a single
    // listing being checked.
    int compiled = 0;
    for (int i = 0; i < 400; ++i) {
        StartCompilerModule();
        std::vector<std::string> rows;
        const int height = 1 + pick(3);
        for (int r = 0; r < height; ++r) {
            std::string row;
            for (int c = 0; c < 12; ++c) {
                std::string token;
                if (c == 11) {
                    token = pick(3) ? "(Y00" + std::to_string(r) + ")" : ".";
                } else {
                    const int roll = pick(10);
                    token = roll < 3   ? "."
                            : roll < 6 ? "-"
                                       : (roll < 8 ? "X00" : "/X00") + std::to_string(pick(6));
                }
                // A link needs a row above and a column before the output, hence the limits on r
                // and c; each cell that qualifies gets one in a quarter of the draws.
                if (r > 0 && c < 11 && pick(4) == 0)
                    token = token == "." ? "|" : token + "|";
                row += (c ? " " : "") + token;
            }
            rows.push_back(row);
        }
        BuildSheet(rows);
        SCOPED_TRACE(::testing::PrintToString(rows));
        std::vector<std::string> listing;
        // A refusal is an accepted answer for cells thrown at random. Any exception not derived
        // from VornletError still fails the test.
        try {
            listing = CompiledLines();
        } catch (const VornletError&) {
            continue;
        }
        ++compiled;
        ExpectListingConducts(listing);
    }
    // Of the seeded sheets exactly these compile; a change in what compiles shows here.
    EXPECT_EQ(compiled, 3);
}

}  // namespace
}  // namespace vornlet::testing
