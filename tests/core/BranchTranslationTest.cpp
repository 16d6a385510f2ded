// Parallel branch analysis into the branch tree, and the merge of the tree into lines.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "SheetTestAccess.h"
#include "core/compiler/BranchAnalysis.h"
#include "core/compiler/BranchMerge.h"
#include "core/compiler/BranchTree.h"

namespace vornlet::testing {
namespace {

// One block of rows taken through both stages: AnalyseBranches builds the tree from it, then
// MergeBranchTree turns the tree into lines.
struct BranchCase {
    const char* name;
    // Rows in the notation of BuildRows, one string for each row.
    std::vector<std::string> block;
    // BranchTree.Outline(): pre-order, two blanks of indent per nesting level.
    std::vector<std::string> tree;
    // The lines MergeBranchTree appends; unused when error is set.
    std::vector<std::string> merged = {};
    // The message AnalyseBranches has to fail with; empty when it has to succeed.
    std::string error = {};
    // GoogleTest finds this by argument lookup and prints the case's name instead of its bytes.
    friend void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }
};

class BranchCaseTest : public CompilerTest, public ::testing::WithParamInterface<BranchCase> {
protected:
    // The base set-up runs first, so that the rows and the line count put in afterwards are the
    // ones the test body meets.
    void SetUp() override {
        CompilerTest::SetUp();
        WorkRows = BuildRows(GetParam().block);
        // The line count is kept apart from WorkRows and has to be set along with it: two rows, a
        // count of 2.
        PutLineCount(static_cast<int>(WorkRows.size()));
    }
};

TEST_P(BranchCaseTest, AnalysesAndMerges) {
    const BranchCase& c = GetParam();
    const std::string error = ErrorOf([] { AnalyseBranches(); });
    EXPECT_EQ(error, c.error);
    // Compared before the return below, so a failing case also pins the nodes that were built
    // before the error. LowerBranchStartingWithAWire, for example, still leaves both of its
    // branches.
    EXPECT_EQ(BranchTree.Outline(), c.tree);
    if (!c.error.empty())
        return;
    // A line that is already there shows that the merge appends to IntermediateCode and does not
    // replace it.
    IntermediateCode = {"[ ]"};
    MergeBranchTree();
    std::vector<std::string> expected{"[ ]"};
    expected.insert(expected.end(), c.merged.begin(), c.merged.end());
    EXPECT_EQ(IntermediateCode, expected);
}

// A node's text is its number, a star and its instructions, each ended by a line break; numbers
// run on across the levels. In NestingInTheTopBranch, node 0 has the children 2 and 3. They come
// first, as LD X000 and OR X002, then node 0's own AND X001 and AND X003. Branch 1 has three
// instructions, so it keeps its LD and is joined by ORB, while a branch of one contact folds into
// a single OR. The three cases whose lower branch begins with a wire have no load there and fail.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BranchCaseTest,
    ::testing::Values(
        BranchCase{"TwoParallelContacts",
                   {"X000", "X002|"},
                   {"0*LD X000\r\n", "1*LD X002\r\n"},
                   {"LD X000", "OR X002"}},
        BranchCase{"ThreeParallelContacts",
                   {"X000", "X001|", "X002|"},
                   {"0*LD X000\r\n", "1*LD X001\r\n", "2*LD X002\r\n"},
                   {"LD X000", "OR X001", "OR X002"}},
        BranchCase{"NestingInTheTopBranch",
                   {"X000 X001 X003", "X002| . .|", "X004 X005 X006|"},
                   {"0*AND X001\r\nAND X003\r\n", "  2*LD X000\r\n", "  3*LD X002\r\n",
                    "1*LD X004\r\nAND X005\r\nAND X006\r\n"},
                   {"LD X000", "OR X002", "AND X001", "AND X003", "LD X004", "AND X005", "AND X006",
                    "ORB"}},
        BranchCase{"NestingInALowerBranch",
                   {"X000 X001 X002", "X003 X004 -|", "X005|"},
                   {"0*LD X000\r\nAND X001\r\nAND X002\r\n", "1*AND X004\r\n", "  2*LD X003\r\n",
                    "  3*LD X005\r\n"},
                   {"LD X000", "AND X001", "AND X002", "LD X003", "OR X005", "AND X004", "ORB"}},
        BranchCase{"LowerBranchStartingWithAWire",
                   {"X000 X001", "- X003|"},
                   {"0*LD X000\r\nAND X001\r\n", "1*AND X003\r\n"},
                   {},
                   "List index out of bounds (-1)"},
        BranchCase{"EmptyBranch",
                   {"X000 X001", "- -|"},
                   {"0*LD X000\r\nAND X001\r\n", "1*"},
                   {},
                   "List index out of bounds (-1)"},
        BranchCase{"WireBranchAboveALinkedRowFailsWhileCollecting",
                   {"X000 X001", "- X003|", ". X004|"},
                   {"0*LD X000\r\nAND X001\r\n", "1*AND X003\r\n", "2*AND X004\r\n"},
                   {},
                   "List index out of bounds (-1)"},
        BranchCase{
            "TwoParallelSectionsSideBySide",
            {"X000 X001", "X002| X003|"},
            {"0*AND X001\r\n", "  2*LD X000\r\n", "  3*LD X002\r\n", "1*LD X002\r\nAND X003\r\n"},
            {"LD X000", "OR X002", "AND X001", "LD X002", "AND X003", "ORB"}},
        BranchCase{"LineThroughAnEmptyCellCollectsFurtherDown",
                   {"X000", ".|", "X002|"},
                   {"0*LD X000\r\n", "1*LD X002\r\n"},
                   {"LD X000", "OR X002"}},
        // The words of branches from plain rows stand alone or pair as split text would.
        BranchCase{"InvInTheTopBranch",
                   {"X000 INV", "X002 -|"},
                   {"0*LD X000\r\nINV\r\n", "1*LD X002\r\n"},
                   {"LD X000", "INV", "OR X002"}},
        BranchCase{"SingleBranchYieldsNoLine", {"X000", ".| X1"}, {"0*LD X000\r\n"}, {}},
        // Nesting four levels deep to the left: the branch found in the third pass (6) is
        // not expanded, although it does not begin with a load.
        BranchCase{"ThirdPassBranchesStayUnexpanded",
                   {"X0 X1 X2 X3 X4", "X5| X6| X7| X8| -|"},
                   {"0*AND X4\r\n", "  2*AND X3\r\n", "    4*AND X2\r\n", "      6*AND X1\r\n",
                    "      7*LD X5\r\nAND X6\r\n", "    5*LD X5\r\nAND X6\r\nAND X7\r\n",
                    "  3*LD X5\r\nAND X6\r\nAND X7\r\nAND X8\r\n",
                    "1*LD X5\r\nAND X6\r\nAND X7\r\nAND X8\r\n"},
                   {"AND X1", "LD X5",  "AND X6", "ORB",    "AND X2", "LD X5",  "AND X6",
                    "AND X7", "ORB",    "AND X3", "LD X5",  "AND X6", "AND X7", "AND X8",
                    "ORB",    "AND X4", "LD X5",  "AND X6", "AND X7", "AND X8", "ORB"}}),
    [](const auto& info) { return info.param.name; });

// A tree built by hand, so that the merge is tested apart from the analysis and without any rows.
struct MergeCase {
    const char* name;
    // Node texts of the root's children, each with the texts of its own children after "<".
    std::vector<std::vector<std::string>> children;
    std::vector<std::string> merged = {};
    // The message MergeBranchTree has to fail with; empty when it has to succeed.
    std::string error = {};
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class MergeCaseTest : public CompilerTest, public ::testing::WithParamInterface<MergeCase> {};

// Builds two levels: the first text of each entry becomes a child of the root, and the texts after
// it become children of that node.
TEST_P(MergeCaseTest, GivesTheLines) {
    // BranchTree is shared by the tests, so it is cleared before the case's own nodes go in.
    BranchTree.Clear("qoj");
    for (const auto& branch : GetParam().children) {
        const int node = BranchTree.AddChild(TextTree::kRoot, branch[0]);
        for (size_t i = 1; i < branch.size(); ++i)
            BranchTree.AddChild(node, branch[i]);
    }
    IntermediateCode.clear();
    EXPECT_EQ(ErrorOf(MergeBranchTree), GetParam().error);
    // After an error the lines are not compared, so what a failed merge leaves in IntermediateCode
    // is not pinned.
    if (GetParam().error.empty()) {
        EXPECT_EQ(IntermediateCode, GetParam().merged);
    }
}

// A branch of one load folds into the matching OR form: LD gives OR, LDP gives ORP, LDF gives ORF,
// and LD= gives OR=. A branch of two instructions keeps its LD and is closed by ORB, as in the
// first case. A single child of the root yields no lines at all. In
// NodeWithOneChildLosesItsLeftPart the lone child LD X000 is missing from the result, which starts
// with AND X001. The last two cases differ in the index they report: -2 for branches without
// words, -1 for branches of one word.
INSTANTIATE_TEST_SUITE_P(
    Trees, MergeCaseTest,
    ::testing::Values(MergeCase{"TwoContactBranchUnderOneContact",
                                {{"0*LD X000\r\n"}, {"1*LD X001\r\nAND X002\r\n"}},
                                {"LD X000", "LD X001", "AND X002", "ORB"}},
                      MergeCase{"ClosedOverRising",
                                {{"0*LDI X000\r\n"}, {"1*LDP X001\r\n"}},
                                {"LDI X000", "ORP X001"}},
                      MergeCase{"ClosedOverFalling",
                                {{"0*LDI X000\r\n"}, {"1*LDF X001\r\n"}},
                                {"LDI X000", "ORF X001"}},
                      MergeCase{"CompareOverCompare",
                                {{"0*LD= D000 K1\r\n"}, {"1*LD> D001 K2\r\n"}},
                                {"LD= D000 K1", "OR> D001 K2"}},
                      MergeCase{"CompareUnderContact",
                                {{"0*LD X000\r\n"}, {"1*LD<= D001 K3\r\n"}},
                                {"LD X000", "OR<= D001 K3"}},
                      MergeCase{"EveryCompareFolds",
                                {{"0*LD X0\r\n"},
                                 {"1*LD= A B\r\n"},
                                 {"2*LD< A B\r\n"},
                                 {"3*LD<> A B\r\n"},
                                 {"4*LD>= A B\r\n"}},
                                {"LD X0", "OR= A B", "OR< A B", "OR<> A B", "OR>= A B"}},
                      MergeCase{"InvInABranch",
                                {{"0*LD X000\r\nINV\r\n"}, {"1*LD X001\r\n"}},
                                {"LD X000", "INV", "OR X001"}},
                      MergeCase{"RootWithOneChildYieldsNothing", {{"0*LD X000\r\n"}}, {}},
                      MergeCase{"NodeWithOneChildLosesItsLeftPart",
                                {{"0*AND X001\r\n", "2*LD X000\r\n"}, {"1*LD X002\r\n"}},
                                {"AND X001", "OR X002"}},
                      MergeCase{"EmptyBranchesFailTheContactFold",
                                {{"0*"}, {"1*"}},
                                {},
                                "List index out of bounds (-2)"},
                      MergeCase{"ShortBranchesFailTheCompareFold",
                                {{"0*INV\r\n"}, {"1*INV\r\n"}},
                                {},
                                "List index out of bounds (-1)"}),
    [](const auto& info) { return info.param.name; });

// The part looked for comes first and the text second. Case is ignored on both sides, and a match
// may start anywhere in the text.
TEST_F(CompilerTest, ContainsTextIgnoresCase) {
    EXPECT_TRUE(ContainsText("*LD", "0*LDI X000\r\n"));
    EXPECT_TRUE(ContainsText("*ld", "3*LD X0"));
    EXPECT_FALSE(ContainsText("*LD", "1*AND X004\r\n"));
    EXPECT_TRUE(ContainsText("*LD", "1*AND A*ld\r\n"));  // at a later "*"
    EXPECT_FALSE(ContainsText("*LD", "0*L"));            // a match would run past the end
    EXPECT_TRUE(ContainsText("ld x", "0*LD X000"));      // a part that starts with a letter
}

// An operand that the split unescapes lives in the work grid's own storage, not in WorkRows:
// the branch stages must have written their texts before that grid goes.
TEST_F(CompilerTest, BranchWordsUnescapedFromWorkRowsOutliveTheirGrid) {
    WorkRows = BuildRows({"X000", "X002|"});
    const size_t at = WorkRows[1].find("X002");
    // Ends the test here when the operand is not in the row, since replace at npos would throw.
    ASSERT_NE(at, std::string::npos);
    // The four characters X002 become a quoted item with a doubled quote inside, which the split
    // reads as X0"02. Such an item cannot be a plain view into the row, so it needs storage of its
    // own.
    WorkRows[1].replace(at, 4, "\"X0\"\"02\"");
    // This test uses the plain fixture, so it sets the line count itself.
    PutLineCount(static_cast<int>(WorkRows.size()));
    AnalyseBranches();
    EXPECT_EQ(BranchTree.Outline(), (std::vector<std::string>{"0*LD X000\r\n", "1*LD X0\"02\r\n"}));
    IntermediateCode = {"[ ]"};
    MergeBranchTree();
    EXPECT_EQ(IntermediateCode, (std::vector<std::string>{"[ ]", "LD X000", "OR X0\"02"}));
}

// The result goes to two places: the list is rewritten in place, and the same lines are appended
// to IntermediateCode after what it held. Three entries become two here, because the one-contact
// branch and its ORB fold into OR X001.
TEST_F(CompilerTest, FinishBranchCodeReplacesTheList) {
    std::vector<std::string> list{"0*LD X000\r\n", "1*LD X001\r\n", "ORB"};
    IntermediateCode = {"[ ]"};
    FinishBranchCode(list);
    EXPECT_EQ(list, (std::vector<std::string>{"LD X000", "OR X001"}));
    EXPECT_EQ(IntermediateCode, (std::vector<std::string>{"[ ]", "LD X000", "OR X001"}));
}

// A merge list given directly to FinishBranchCode, without a tree.
struct FinishCase {
    const char* name;
    std::vector<std::string> list;
    // Expected both in the rewritten list and in IntermediateCode, which starts empty.
    std::vector<std::string> lines;
    std::string error = {};
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

class FinishCaseTest : public CompilerTest, public ::testing::WithParamInterface<FinishCase> {};

// The five passes on merge lists, words that the split unescapes or reads differently included:
// the mnemonic that stands alone is the first word of an item split again at blanks.
TEST_P(FinishCaseTest, GivesTheLines) {
    // A copy, because FinishBranchCode rewrites its argument and the parameter is const.
    std::vector<std::string> list = GetParam().list;
    IntermediateCode.clear();
    EXPECT_EQ(ErrorOf([&list] { FinishBranchCode(list); }), GetParam().error);
    if (GetParam().error.empty()) {
        EXPECT_EQ(list, GetParam().lines);
        EXPECT_EQ(IntermediateCode, GetParam().lines);
    }
}

// The quotes are gone from the finished lines, so an operand written as "X 0" comes out as LD X 0.
// A quoted word that merely starts with ORB is not taken for the instruction: it stays as a line
// of its own before LD X000. In EmptyQuotedWord the empty item comes after INV as an empty line.
// An ORB with no words before it fails with index -2.
INSTANTIATE_TEST_SUITE_P(
    Lists, FinishCaseTest,
    ::testing::Values(
        FinishCase{"InvInTheFirstBranch",
                   {"0*LD X000\r\nINV\r\n", "1*LD X001\r\n", "ORB"},
                   {"LD X000", "INV", "OR X001"}},
        FinishCase{"CompareFoldedUnderAContact",
                   {"0*LD X000\r\n", "1*LD= D0 K1\r\n", "ORB"},
                   {"LD X000", "OR= D0 K1"}},
        FinishCase{"OrbWithoutWordsBeforeIt", {"ORB"}, {}, "List index out of bounds (-2)"},
        FinishCase{"QuotedOperandHoldingABlank",
                   {"0*LD \"X 0\"\r\n", "1*LD X001\r\n", "ORB"},
                   {"LD X 0", "OR X001"}},
        FinishCase{"QuotedWordStartingWithOrb", {"0*\"ORB X\" LD X000\r\n"}, {"ORB X", "LD X000"}},
        FinishCase{"EmptyQuotedWord", {"0*\"\" INV\r\n"}, {"INV", ""}},
        FinishCase{"DoubledQuoteUnescaped", {"0*LD \"X\"\"0\"\r\n"}, {"LD X\"0"}}),
    [](const auto& info) { return info.param.name; });

// The words of one branch, and whether its text holds the mark.
struct MarkCase {
    const char* name;
    // The views point into string literals, which live as long as the program.
    std::vector<std::vector<std::string_view>> lines;  // each line's words
    bool contains;                                     // "*LD", in any case
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class MarkCaseTest : public CompilerTest, public ::testing::WithParamInterface<MarkCase> {};

// A branch node answers from its words, before its text is written, what ContainsText answers
// on the text written afterwards.
TEST_P(MarkCaseTest, AnswersAsTheText) {
    std::vector<InstructionWords> lines;
    // Each inner list becomes one instruction, its words stored in order while count grows with
    // them. An empty list gives an instruction without words.
    for (const auto& words : GetParam().lines) {
        InstructionWords& line = lines.emplace_back();
        for (const std::string_view word : words)
            line.words[line.count++] = word;
    }
    BranchTree.Clear("qoj");
    const int node = BranchTree.AddBranch(TextTree::kRoot, 7, lines, false);
    CaseFold fold;
    // This call has to come before Text, which writes the node's text; after that the answer would
    // no longer come from the words. The last call asks again with the text in place, so both ways
    // are covered.
    EXPECT_EQ(BranchTree.TextContainsMark(node, "*LD", fold), GetParam().contains);
    EXPECT_EQ(ContainsText("*LD", BranchTree.Text(node)), GetParam().contains);
    EXPECT_EQ(BranchTree.TextContainsMark(node, "*LD", fold), GetParam().contains);  // the text
}

// The star in front of the first word comes from the node's text and not from the words, which is
// why LoadFirst holds the mark although no word has a star. A load on a later line has no star
// before it and does not count. Inside a word the mark counts at any star, as in "*x*Ld", where
// the second one matches. It does not reach across words or lines: "A*" followed by "LD" has a
// blank or a line end in between.
INSTANTIATE_TEST_SUITE_P(
    Words, MarkCaseTest,
    ::testing::Values(MarkCase{"LoadFirst", {{"LD", "X0"}}, true},
                      MarkCase{"LowerCaseLoad", {{"ld", "X0"}}, true},
                      MarkCase{"LoadFormWithMore", {{"LDI", "X0"}}, true},
                      MarkCase{"AndFirst", {{"AND", "X0"}}, false},
                      MarkCase{"LoadOnALaterLine", {{"AND", "X0"}, {"LD", "X1"}}, false},
                      MarkCase{"FirstWordTooShort", {{"L"}}, false},
                      MarkCase{"EmptyFirstWord", {{"", "LD"}}, false},
                      MarkCase{"NoLines", {}, false},
                      MarkCase{"EmptyLineFirst", {{}, {"LD"}}, false},
                      MarkCase{"MarkInsideAWord", {{"AND", "A*ld"}}, true},
                      MarkCase{"MarkInsideAWordWithMore", {{"AND", "X*LDQ"}}, true},
                      MarkCase{"SecondMarkInAWord", {{"AND", "*x*Ld"}}, true},
                      MarkCase{"MarkAtAWordsEnd", {{"AND", "A*"}, {"LD"}}, false},
                      MarkCase{"MarkAcrossABlank", {{"AND", "A*", "LD"}}, false},
                      MarkCase{"MarkAcrossALineEnd", {{"AND", "A*l"}, {"D"}}, false},
                      MarkCase{"OtherLetters", {{"AND", "A*LX"}}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vornlet::testing
