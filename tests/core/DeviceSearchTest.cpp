// The command window's operand refusal, and find and replace over the sheet's operands.
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "core/base/Errors.h"
#include "core/command/CommandInterpreter.h"
#include "core/command/DeviceSearch.h"

namespace vornlet {
namespace {

// Checks operand texts against the kind of element waiting to be placed, then searches and
// rewrites operands on a small loaded sheet. The refusal cases first store the pending kind and
// then pass the text alone, so the answer depends on that shared state. The search tests work on
// the global LadderSheet, which the fixture fills anew before each test. FindOperand answers with
// a place or nothing, ReplaceDevice with a count or an exception.
struct RefusalCase {
    const char* name;
    int kind;
    std::string text;
    std::string reason;  // empty: the command may be run
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name and not the raw
// contents of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CommandRefusalTest, NamesWhyTheControllerCannotTakeTheOperands) {
    const RefusalCase& c = GetParam();
    // Has to come before the call below: CommandRefusal receives the text and reads the kind from
    // what is pending.
    PutPendingKind(KindOf(c.kind));
    EXPECT_EQ(CommandRefusal(c.text), c.reason);
}

// Items are separated by commas, and the kind decides what each one means. For kind 8, "T000,K50"
// is a timer coil with its set value, so X001 in second place is refused in that role; for kind 9
// the first item is the instruction's name.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandRefusalTest,
    ::testing::Values(
        RefusalCase{"ContactOnAnInput", 4, "X000", ""},
        RefusalCase{"ContactBeyondTheRange", 4, "X999", "\"X999\" is out of range (000 to 255)"},
        RefusalCase{"ShortNumber", 5, "X1",
                    "\"X1\" is not a device (three digits follow the letter)"},
        RefusalCase{"NoSuchLetter", 8, "Q12", "\"Q12\" is not a device"},
        RefusalCase{"CoilOnAnInput", 8, "X000", "OUT cannot write X000 (an input)"},
        RefusalCase{"TimerCoil", 8, "T000,K50", ""},
        RefusalCase{"TimerSetValueFromAnInput", 8, "T000,X001",
                    "OUT cannot take as a set value X001"},
        RefusalCase{"SetOnAnOutput", 9, "SET,Y001", ""},
        RefusalCase{"McrWithoutNesting", 9, "MCR,Y000", "MCR cannot take as a nesting number Y000"},
        RefusalCase{"CompareOfWords", 10, "D000,K5", ""},
        RefusalCase{"CompareOfABit", 13, "X000,K5", "LD<> cannot read X000"},
        RefusalCase{"BoxIntoAConstant", 16, "MOV,D000,K5", "MOV cannot write K5 (a constant)"},
        // Texts that make no element are the interpreter's to refuse, silently or with its
        // own error.
        RefusalCase{"NoItems", 4, "", ""}, RefusalCase{"UnlistedInstruction", 9, "OUT,Y000", ""},
        RefusalCase{"PlacedAtOnce", 1, "X999", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The number before the first @ is the element's kind; the third part holds four operand places,
// with 0 in those not used.
const std::string kContact = "4@0&0@X001&0&0&0@0";
const std::string kCoil = "8@0&0@Y001&0&0&0@0";
const std::string kCompare = "10@0&0@D000&K5&0&0@0";

class DeviceSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        UseSheet({RowWith({{0, kContact}, {11, kCoil}}), RowWith({{3, kCompare}}),
                  RowWith({{5, kContact}})});
    }
    HookRecorder hooks;
};

TEST_F(DeviceSearchTest, FindsForwardAndBackwardRoundTheEnd) {
    const auto at = [](std::optional<CellPlace> place) {
        return place ? std::to_string(place->col) + "," + std::to_string(place->row) : "none";
    };
    // The search begins beside the given cell, not on it: (0,0) holds X001 itself, yet the answer
    // is 5,2. "Y0" stands for Y000 and so does not match Y001, while the bare digits "01" do match
    // within it.
    EXPECT_EQ(at(FindOperand("x1", 0, 0, true)), "5,2");
    EXPECT_EQ(at(FindOperand("x1", 5, 2, true)), "0,0");
    EXPECT_EQ(at(FindOperand("x1", 0, 0, false)), "5,2");
    EXPECT_EQ(at(FindOperand("X001", 5, 2, false)), "0,0");
    EXPECT_EQ(at(FindOperand("k5", 0, 0, true)), "3,1");
    EXPECT_EQ(at(FindOperand("Y0", 0, 0, true)), "none");
    EXPECT_EQ(at(FindOperand("01", 0, 0, true)), "11,0");
    // Alone on the sheet, the cell it starts from is found again.
    EXPECT_EQ(at(FindOperand("D000", 3, 1, true)), "3,1");
    EXPECT_EQ(at(FindOperand("", 0, 0, true)), "none");
}

// The rectangle stops short of column 12 and row 2, so the contact in row 2 keeps X001. Short
// forms are stored in full: "m7" becomes M007.
TEST_F(DeviceSearchTest, ReplacesInTheRectangleOnly) {
    EXPECT_EQ(ReplaceDevice("x1", "m7", 0, 0, 12, 2), 1);
    EXPECT_EQ(GetCell(0, 0), "4@0&0@M007&0&0&0@0");
    EXPECT_EQ(GetCell(5, 2), kContact);
    EXPECT_EQ(ReplaceDevice("D0", "D10", 0, 0, 12, 3), 1);
    EXPECT_EQ(GetCell(3, 1), "10@0&0@D010&K5&0&0@0");
    EXPECT_EQ(ReplaceDevice("X200", "X201", 0, 0, 12, 3), 0);
}

// Two contacts carry X001, and the whole sheet is compared after all four attempts, so a
// replacement that stopped halfway would be seen.
TEST_F(DeviceSearchTest, RefusalChangesNoCell) {
    const std::vector<std::string> before = LadderSheet;
    // The contacts could take K5 no more than the coil could take X000.
    EXPECT_THROW(ReplaceDevice("X001", "K5", 0, 0, 12, 3), VornletError);
    EXPECT_THROW(ReplaceDevice("Y001", "X000", 0, 0, 12, 3), VornletError);
    EXPECT_THROW(ReplaceDevice("Q1", "X000", 0, 0, 12, 3), VornletError);
    EXPECT_THROW(ReplaceDevice("X001", "X300", 0, 0, 12, 3), VornletError);
    EXPECT_EQ(LadderSheet, before);
}

}  // namespace
}  // namespace vornlet
