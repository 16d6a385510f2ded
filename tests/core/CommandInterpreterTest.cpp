// The command interpreter: which cell text each kind and text make, where it goes, and what
// happens to the command window.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "core/base/Errors.h"
#include "core/command/CommandInterpreter.h"

namespace vornlet {
namespace {

// Drives InterpretCommand with a pending kind, a cursor and a command text, then compares the
// whole sheet and the state of the command window. SetUp lays out two start rows and Prepare fills
// in the command; the sheet, the pending kind and the cursor live outside the fixture, so both
// steps must come before the call. One table holds commands that end with the window closed,
// whether written or refused, the other those that leave it open with its text.
const std::string kLinkedContact = "4@3&0@X000&0&0&0@0";

// The sheet every case starts from: line 1 holds a linked contact in column 3.
std::vector<std::string> StartRows() {
    // Index 0 is empty and index 1 holds the contact, so cursor row 2 is the first one without a
    // sheet row. The rows are built anew on each call, so a test can change its expected copy
    // freely.
    return {EmptyRowText(), RowWith({{3, kLinkedContact}})};
}

// One command and the cells it should leave. The map's keys are columns counted from 0, which lets
// a case say that a coil entered at column 3 lands in column 11.
struct CommandCase {
    const char* name;
    int kind;
    std::string text;
    int col;
    int row;
    std::map<int, std::string> writtenInRow;  // the cursor's line afterwards, empty: unchanged
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        UseSheet(StartRows());
    }
    // Sets the inputs InterpretCommand works from. The kind comes in as a plain int, so the table
    // can also pass -4 and 17, which write nothing.
    void Prepare(int kind, const std::string& text, int col, int row) {
        PutPendingKind(KindOf(kind));
        PutCursorCol(col);
        PutCursorRow(row);
        hooks.commandText = text;
    }
    // Plays the part of the command window: the interpreter takes its text from here, and clears
    // it when it closes the window.
    HookRecorder hooks;
};

class AcceptedOrRefusedTest : public InterpreterTest,
                              public ::testing::WithParamInterface<CommandCase> {};

// A refusal differs from an accepted command in the sheet alone: both repaint once, hide the
// window and clear the text. The pending kind and the cursor stay as they were, even where the
// cell goes to another column.
TEST_P(AcceptedOrRefusedTest, WritesTheCellThenClosesTheWindow) {
    const CommandCase& c = GetParam();
    Prepare(c.kind, c.text, c.col, c.row);
    InterpretCommand();

    auto expected = StartRows();
    if (!c.writtenInRow.empty()) {
        std::map<int, std::string> cells = c.writtenInRow;
        // The expected row is built from the map, so the contact of the start sheet has to be
        // added to it. emplace leaves an existing key alone: WireOverLinkedContact brings its own
        // column 3, and that wins over the old contact.
        if (c.row == 1)
            cells.emplace(3, kLinkedContact);
        expected[static_cast<size_t>(c.row)] = RowWith(cells);
    }
    EXPECT_EQ(LadderSheet, expected);
    EXPECT_EQ(hooks.repaints, 1);
    EXPECT_FALSE(hooks.commandWindowShown);
    EXPECT_EQ(hooks.commandText, "");
    EXPECT_EQ(PendingKind, KindOf(c.kind));
    EXPECT_EQ(CursorCol, c.col);
    EXPECT_EQ(CursorRow, c.row);
}

const std::map<int, std::string> kUnchanged;

// Coils take one of two forms: "Y000,K30" has no upper-case C or T, so Y000 is written and K30
// dropped, while "Y000,KC" has a C and keeps both items. Kinds 8, 9 and 16 write to column 11
// whatever the cursor column; contacts and compares write at the cursor. Blanks and commas both
// separate items, and quotes keep a comma inside one. Contacts, coils and compares drop surplus
// items, but for kind 16 the count must fit the word: MOV takes three items, ADD four.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedOrRefusedTest,
    ::testing::Values(
        CommandCase{"WireOverLinkedContact", 1, "junk", 3, 1, {{3, "1@0&0@0&0&0&0@0"}}},
        CommandCase{"InvIgnoresText", 2, "", 11, 0, {{11, "2@0&0@0&0&0&0@0"}}},
        CommandCase{"VerticalLink", 3, "x", 5, 1, {{5, "0@3&0@0&0&0&0@0"}}},
        CommandCase{"VerticalLinkOnRowZeroRefused", 3, "", 5, 0, kUnchanged},
        CommandCase{"VerticalLinkInLastColumnRefused", 3, "", 11, 1, kUnchanged},
        CommandCase{"ContactBlankSeparates", 4, "X000 Y001", 0, 0, {{0, "4@0&0@X000&0&0&0@0"}}},
        CommandCase{"ContactReplacesLinkedCell", 4, "X7", 3, 1, {{3, "4@0&0@X7&0&0&0@0"}}},
        CommandCase{"ClosedContactInLastColumn", 5, "M1", 11, 0, {{11, "5@0&0@M1&0&0&0@0"}}},
        CommandCase{"RisingEdge", 6, "X1,junk", 2, 0, {{2, "6@0&0@X1&0&0&0@0"}}},
        CommandCase{"FallingEdgeKeepsCase", 7, "x1", 2, 0, {{2, "7@0&0@x1&0&0&0@0"}}},
        CommandCase{"ContactEmptyItem", 4, ",X1", 2, 0, {{2, "4@0&0@&0&0&0@0"}}},
        CommandCase{
            "TimerCoilGoesToLastColumn", 8, "T000,K50", 3, 0, {{11, "8@0&0@T000&K50&0&0@0"}}},
        CommandCase{"CounterCoil", 8, "C1,K3,extra", 0, 0, {{11, "8@0&0@C1&K3&0&0@0"}}},
        CommandCase{"TimerCoilNeedsTwoItems", 8, "T000", 0, 0, kUnchanged},
        CommandCase{
            "CInLaterItemPicksTimerForm", 8, "Y000,KC", 0, 0, {{11, "8@0&0@Y000&KC&0&0@0"}}},
        CommandCase{"PlainCoilDropsSetValue", 8, "Y000,K30", 0, 0, {{11, "8@0&0@Y000&0&0&0@0"}}},
        CommandCase{"LowerCaseTIsPlainCoil", 8, "t000,K30", 0, 0, {{11, "8@0&0@t000&0&0&0@0"}}},
        CommandCase{"SetInstruction", 9, "SET,Y000", 0, 0, {{11, "9@0&0@SET&Y000&0&0@0"}}},
        CommandCase{"McrWithDevice", 9, "MCR N0", 0, 0, {{11, "9@0&0@MCR&N0&0&0@0"}}},
        CommandCase{"InstructionCaseMatters", 9, "Set,Y000", 0, 0, kUnchanged},
        CommandCase{"InstructionNeedsTwoItems", 9, "MCR", 0, 0, kUnchanged},
        CommandCase{"UnlistedInstruction", 9, "OUT,Y0", 0, 0, kUnchanged},
        CommandCase{"CompareEqualWithEmptyFirst", 10, ",X5", 4, 0, {{4, "10@0&0@&X5&0&0@0"}}},
        CommandCase{
            "CompareQuotedItemWithComma", 10, "\"A,B\",C", 4, 0, {{4, "10@0&0@A,B&C&0&0@0"}}},
        CommandCase{"CompareLess", 12, "D000,K10", 6, 0, {{6, "12@0&0@D000&K10&0&0@0"}}},
        CommandCase{"CompareGreaterOrEqual", 15, "D1 K2 K3", 6, 0, {{6, "15@0&0@D1&K2&0&0@0"}}},
        CommandCase{"CompareNeedsTwoItems", 11, "D1", 6, 0, kUnchanged},
        CommandCase{"BoxOfThree", 16, "MOV,D000,D001", 2, 0, {{11, "16@0&0@MOV&D000&D001&0@0"}}},
        CommandCase{"BoxOfFour", 16, "ADD,D0,D1,D2", 2, 0, {{11, "16@0&0@ADD&D0&D1&D2@0"}}},
        CommandCase{"FourItemWordWithThree", 16, "ADD,D0,D1", 2, 0, kUnchanged},
        CommandCase{"ThreeItemWordWithFour", 16, "MOV,D0,D1,D2", 2, 0, kUnchanged},
        CommandCase{"BoxWithFiveItems", 16, "ADD,D0,D1,D2,D3", 2, 0, kUnchanged},
        CommandCase{"BoxCaseMatters", 16, "mov,D0,D1", 2, 0, kUnchanged},
        CommandCase{"KindZeroWritesNothing", 0, "X1", 2, 0, kUnchanged},
        CommandCase{"KindAboveSixteen", 17, "X1", 2, 0, kUnchanged},
        CommandCase{"NegativeKind", -4, "X1", 2, 0, kUnchanged},
        // Items the row format cannot hold are refused rather than written.
        CommandCase{"ItemWithSemicolon", 4, "X0;1", 2, 0, kUnchanged},
        CommandCase{"ItemWithAt", 10, "D0,K@1", 2, 0, kUnchanged},
        CommandCase{"ItemWithAmpersand", 8, "T0&1,K1", 2, 0, kUnchanged},
        CommandCase{"QuotedItemWithBlank", 4, "\"X 0\"", 2, 0, kUnchanged},
        CommandCase{"QuotedItemWithTab", 16, "MOV,\"D\t0\",D1", 2, 0, kUnchanged},
        CommandCase{"ItemBeginningWithQuote", 4, "\"\"\"X0\"", 2, 0, kUnchanged},
        CommandCase{"QuoteInsideItemIsKept", 4, "X\"0", 2, 0, {{2, "4@0&0@X\"0&0&0&0@0"}}},
        CommandCase{"UnusedBadItemIsIgnored", 4, "X0,A;B", 2, 0, {{2, "4@0&0@X0&0&0&0@0"}}},
        CommandCase{"HighByteItemIsKept", 4, "X\xe9", 2, 0, {{2, "4@0&0@X\xe9&0&0&0@0"}}}),
    [](const auto& info) { return info.param.name; });

// A command that must leave the window open, either by returning quietly or, with listIndexError
// set, by throwing.
struct StaysOpenCase {
    const char* name;
    int kind;
    std::string text;
    int row;
    bool listIndexError;
};

class WindowStaysOpenTest : public InterpreterTest,
                            public ::testing::WithParamInterface<StaysOpenCase> {};

// With the cursor at row 2 or below, the call returns without effect. With blanks or nothing as
// text there is no first item, and asking for item 0 throws. The checks after the branch serve
// both ways and show that the throw comes before the sheet, the repaint or the window is touched.
TEST_P(WindowStaysOpenTest, WritesNothingAndKeepsTheText) {
    const StaysOpenCase& c = GetParam();
    Prepare(c.kind, c.text, 2, c.row);
    if (c.listIndexError) {
        try {
            InterpretCommand();
            // Reached when the call returns normally; FAIL leaves the test at once, so the checks
            // below are skipped.
            FAIL();
        } catch (const ListIndexError& e) {
            EXPECT_STREQ(e.what(), "List index out of bounds (0)");
        }
    } else {
        InterpretCommand();
    }
    EXPECT_EQ(LadderSheet, StartRows());
    EXPECT_EQ(hooks.repaints, 0);
    EXPECT_TRUE(hooks.commandWindowShown);
    EXPECT_EQ(hooks.commandText, c.text);
}

// Compare ContactEmptyItem above: ",X1" has an empty first item and is written, while "   " has no
// item at all and throws.
INSTANTIATE_TEST_SUITE_P(Cases, WindowStaysOpenTest,
                         ::testing::Values(StaysOpenCase{"EndRowWire", 1, "", 2, false},
                                           StaysOpenCase{"EndRowContact", 4, "X000", 2, false},
                                           StaysOpenCase{"BelowEndRow", 9, "SET,Y0", 5, false},
                                           StaysOpenCase{"ContactOfBlanks", 4, "   ", 0, true},
                                           StaysOpenCase{"ContactOfNothing", 7, "", 1, true},
                                           StaysOpenCase{"PlainCoilOfBlanks", 8, " \t", 0, true}),
                         [](const auto& info) { return info.param.name; });

// The whole text is searched, not just its first item: "Y0,KT" counts because of the T in the
// second one.
TEST(IsCounterTimerTextTest, LooksForUpperCaseCOrTAnywhere) {
    EXPECT_TRUE(IsCounterTimerText("T000"));
    EXPECT_TRUE(IsCounterTimerText("xxC"));
    EXPECT_TRUE(IsCounterTimerText("Y0,KT"));
    EXPECT_FALSE(IsCounterTimerText("t000"));
    EXPECT_FALSE(IsCounterTimerText("c1"));
    EXPECT_FALSE(IsCounterTimerText(""));
    EXPECT_FALSE(IsCounterTimerText("Y000,K30"));
}

}  // namespace
}  // namespace vornlet
