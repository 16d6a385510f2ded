// The split rule and the cell codec.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SheetTestAccess.h"
#include "core/base/Errors.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/IntegerText.h"
#include "core/text/SplitText.h"

namespace vornlet {
namespace {

// Checks how text is split, joined and read as integers, then how cells are read and written in
// the sheet. A row is twelve cells joined by ';', a cell is a list of fields joined by '@', and
// some fields hold parts joined by '&'. The sheet tests share the globals LadderSheet and
// LineCount, which SetUp resets through StartSheetModule before every test. LoadSheet changes both
// together, while tests that use PutRow, AppendRowOnly or PutLineCount set rows and count
// separately and must choose values that fit.
struct SplitCase {
    const char* name;
    std::string text;
    char delimiter;
    std::vector<std::string> items;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, GivesTheItems) {
    // The list starts with an old entry, so a case passes only if SplitText replaces the content
    // instead of appending, also when the text yields no item.
    std::vector<std::string> list{"stale"};
    SplitText(GetParam().text, GetParam().delimiter, list);
    EXPECT_EQ(list, GetParam().items);
}

// A delimiter at the very end adds an empty item, but one followed by a blank does not: "a;" gives
// "a" and "", while "a; " gives just "a". The zero-byte case passes its length 6, since a plain
// literal would already stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Rule, SplitTextTest,
    ::testing::Values(
        SplitCase{"EmptyTextGivesNoItem", "", ';', {}},
        SplitCase{"BlanksOnlyGiveNoItem", "  \t ", ',', {}},
        SplitCase{"TwoDelimitersGiveAnEmptyItem", "a;;b", ';', {"a", "", "b"}},
        SplitCase{"TrailingDelimiterGivesOneEmptyItem", "a;", ';', {"a", ""}},
        SplitCase{"LeadingDelimiterGivesAnEmptyFirstItem", ";a", ';', {"", "a"}},
        SplitCase{"BlankSeparatesLikeTheDelimiter", "a b;c", ';', {"a", "b", "c"}},
        SplitCase{"BlanksAroundItemsVanish", "  a ;  b  ", ';', {"a", "b"}},
        SplitCase{"DelimiterThenBlankAtEndAddsNothing", "a; ", ';', {"a"}},
        SplitCase{"QuotedItemKeepsDelimiters", "\"A,B\",C", ',', {"A,B", "C"}},
        SplitCase{"DoubledQuoteStandsForOne", "\"a\"\"b\"", ',', {"a\"b"}},
        SplitCase{"UnclosedQuoteTakesTheRest", "\"ab,c", ',', {"ab,c"}},
        SplitCase{"TextAfterClosingQuoteIsNextItem", "\"a\"b", ',', {"a", "b"}},
        SplitCase{"ZeroByteEndsTheText", std::string("a,b\0,c", 6), ',', {"a", "b"}},
        SplitCase{"CommaThenNothingButBlanksGivesEmptyItem", ",X5", ',', {"", "X5"}},
        SplitCase{"HighBytesAreNotBlanks", "\xe9t\xe9", ',', {"\xe9t\xe9"}},
        SplitCase{"CellIntoFields", "4@0&0@X000&0&0&0@0", '@', {"4", "0&0", "X000&0&0&0", "0"}}),
    [](const auto& info) { return info.param.name; });

// The round trip needs a text without blanks: "a b;c" splits into three items and would come back
// as "a;b;c".
TEST(JoinTextTest, IsTheInverseForPlainItems) {
    std::vector<std::string> items;
    SplitText(EmptyRowText(), ';', items);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(JoinText(items, ';'), EmptyRowText());
}

TEST(StrToIntTest, AcceptsDecimalAndRefusesTheRest) {
    EXPECT_EQ(StrToInt("16"), 16);
    EXPECT_EQ(StrToInt("-1"), -1);
    EXPECT_EQ(StrToInt("+3"), 3);
    // The long number overflows a 32-bit int, and " 1" shows that a leading blank is refused,
    // unlike with std::stoi.
    for (const char* bad : {"", "x", "1x", "+-1", "99999999999", " 1"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

class SheetTest : public ::testing::Test {
protected:
    // The globals outlive a test, so without this restart a row written by one test would be seen
    // by the next.
    void SetUp() override { StartSheetModule(); }
};

TEST_F(SheetTest, StartsWithOneEmptyLine) {
    ASSERT_EQ(LadderSheet.size(), 1u);
    EXPECT_EQ(LadderSheet[0], EmptyRowText());
    // Twelve cells of 15 characters and 11 separators: 12 * 15 + 11 = 191.
    EXPECT_EQ(EmptyRowText().size(), 191u);
    EXPECT_EQ(LineCount, 1);
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(GetElementKind(LadderSheet, 0, c), ElementKind::Empty);
    // Row 1 equals LineCount and gives no kind, whereas a column out of range throws.
    EXPECT_EQ(GetElementKind(LadderSheet, 1, 0), std::nullopt);
    EXPECT_EQ(CellWidth, 51);
    EXPECT_EQ(RowHeight, 41);
    EXPECT_EQ(LeftMargin, 24);
    EXPECT_EQ(ColumnCount, 12);
}

TEST_F(SheetTest, LoadSetsTheLinesAndTheirCountTogether) {
    // The view is one row taller than the sheet: 41 * (1 + 1) = 82 here, 41 * (3 + 1) = 164 for
    // three lines, 41 for none.
    EXPECT_EQ(SheetViewHeight(), 82);
    LoadSheet({"a", "b", "c"});
    EXPECT_EQ(LadderSheet, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(SheetViewHeight(), 164);
    LoadSheet({});
    EXPECT_TRUE(LadderSheet.empty());
    EXPECT_EQ(LineCount, 0);
    EXPECT_EQ(SheetViewHeight(), 41);
}

TEST_F(SheetTest, SetCellReplacesOnlyThatCell) {
    // SetCell and GetCell take the column first, GetElementKind and GetOperand take the row first.
    SetCell(11, 0, "8@0&0@Y000&0&0&0@0");
    EXPECT_EQ(GetCell(11, 0), "8@0&0@Y000&0&0&0@0");
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(GetCell(c, 0), EmptyCellText);
    EXPECT_EQ(std::count(LadderSheet[0].begin(), LadderSheet[0].end(), ';'), 11);
    EXPECT_EQ(GetOperand(LadderSheet, 0, 11, 0), "Y000");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(GetOperand(LadderSheet, 0, 11, k), "0");
    // The operand index runs over the four '&' parts of the third field. An index past them, or a
    // row past the sheet, gives an empty text and no error.
    EXPECT_EQ(GetOperand(LadderSheet, 0, 11, 4), "");
    EXPECT_EQ(GetOperand(LadderSheet, 1, 11, 0), "");
}

TEST_F(SheetTest, VerticalLinkIsSetAndClearedButNotInLastColumnOrEndRow) {
    AppendRowOnly(EmptyRowText());
    // With a count of 1, row 1 would be the end row, where SetVerticalLink changes nothing.
    PutLineCount(2);
    SetCell(5, 1, "4@0&0@X000&0&0&0@0");
    // False sets the link and true clears it: the first part of the second field goes from 0 to 3
    // and back.
    SetVerticalLink(5, 1, false);
    EXPECT_EQ(GetCell(5, 1), "4@3&0@X000&0&0&0@0");
    SetVerticalLink(5, 1, true);
    EXPECT_EQ(GetCell(5, 1), "4@0&0@X000&0&0&0@0");
    const auto before = LadderSheet;
    SetVerticalLink(11, 1, false);
    SetVerticalLink(3, LineCount, false);
    EXPECT_EQ(LadderSheet, before);
}

TEST_F(SheetTest, WritingAnElementRemovesTheLink) {
    SetCell(2, 0, "4@3&0@X000&0&0&0@0");
    SetCell(2, 0, "1@0&0@0&0&0&0@0");
    EXPECT_EQ(GetCell(2, 0), "1@0&0@0&0&0&0@0");
}

struct IndexErrorCase {
    const char* name;
    std::function<void()> action;
    const char* message;
};

TEST_F(SheetTest, OutOfRangeAccessesFailWithTheListIndexErrorAndChangeNothing) {
    // The number in the message is the index that failed, row or column. LineCount is 1 here, so a
    // link in row 1 would be ignored silently, while row 3 throws.
    const std::vector<IndexErrorCase> cases = {
        {"SetCellMissingRow", [] { SetCell(0, 5, "1@0&0@0&0&0&0@0"); }, "(5)"},
        {"SetCellMissingColumn", [] { SetCell(12, 0, "1@0&0@0&0&0&0@0"); }, "(12)"},
        {"GetCellNegativeColumn", [] { GetCell(-1, 0); }, "(-1)"},
        {"KindOfMissingColumn", [] { GetElementKind(LadderSheet, 0, 13); }, "(13)"},
        {"LinkBelowNewEndRow", [] { SetVerticalLink(0, 3, false); }, "(3)"},
    };
    const auto before = LadderSheet;
    for (const auto& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.name;
        } catch (const ListIndexError& e) {
            EXPECT_EQ(e.what(), std::string("List index out of bounds ") + c.message) << c.name;
        }
        // Compared after every action, so a write that is half done before its throw is blamed on
        // the right case.
        EXPECT_EQ(LadderSheet, before) << c.name;
    }
}

TEST_F(SheetTest, EmptyLineHasNoCells) {
    // An empty text splits into no items, so even column 0 is out of range.
    PutRow(0, "");
    EXPECT_THROW(GetElementKind(LadderSheet, 0, 0), ListIndexError);
    EXPECT_THROW(SetCell(0, 0, "1@0&0@0&0&0&0@0"), ListIndexError);
}

TEST_F(SheetTest, DamagedKindFieldFailsTheConversion) {
    PutRow(0, "x@0&0@0&0&0&0@0");
    try {
        GetElementKind(LadderSheet, 0, 0);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
}

TEST_F(SheetTest, ReadersAreBoundedByLineCountWhateverListIsGiven) {
    const std::vector<std::string> rows = {EmptyRowText(), "4@0&0@X1&0&0&0@0"};
    EXPECT_EQ(GetElementKind(rows, 1, 0), std::nullopt);  // LineCount is 1
    PutLineCount(3);
    EXPECT_EQ(GetElementKind(rows, 1, 0), ElementKind::NormallyOpen);
    // Row 2 passes the LineCount bound of 3 but not the bound of the list, which has two rows.
    EXPECT_THROW(GetElementKind(rows, 2, 0), ListIndexError);
}

}  // namespace
}  // namespace vornlet
