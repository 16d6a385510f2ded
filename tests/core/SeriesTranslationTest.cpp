// Series chain translation of single rows of WorkRows.
#include <gtest/gtest.h>

#include "CompilerTestSupport.h"
#include "SheetBuilder.h"
#include "core/compiler/SeriesTranslation.h"

namespace vornlet::testing {
namespace {

// A row in the notation of BuildRow and the statements it must give.
struct RowCase {
    const char* name;
    std::string row;
    std::vector<std::string> lines;
    friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class TranslateRowCase : public CompilerTest, public ::testing::WithParamInterface<RowCase> {};

// The entry "before" shows that the translation appends and leaves earlier lines alone.
// Translating cell by cell over all columns must then give the same as the whole row.
TEST_P(TranslateRowCase, GivesTheLines) {
    WorkRows = {BuildRow(GetParam().row)};
    std::vector<std::string> lines{"before"};
    TranslateRow(lines, 0);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(lines, expected);
    std::vector<std::string> byCells{"before"};
    for (int c = 0; c < ColumnCount; ++c)
        TranslateCell(0, c, byCells);
    EXPECT_EQ(byCells, expected);
}

// The column alone decides between LD and AND: in "- X002" the contact is the first of its row but
// stands in column 1, so it gives AND X002. BuildRow fills absent operands with 0, and these zeros
// are dropped, as in OUT T000. The raw cells of MissingOperandsReadAsEmpty have no such zeros:
// their operands read as empty text, which leaves the space at the end of "OUT Y000 ".
INSTANTIATE_TEST_SUITE_P(
    Rows, TranslateRowCase,
    ::testing::Values(
        RowCase{"ContactsInvAndCoil",
                "X000 - /X001 ^M010 INV ~~ (Y000)",
                {"LD X000", "ANI X001", "ANDP M010", "INV", "OUT Y000"}},
        RowCase{"TimerWithSetValue", "~~ (T000,K10)", {"OUT T000 K10"}},
        RowCase{"SetValueZeroDisappears", "~~ (T000)", {"OUT T000"}},
        RowCase{"CompareGreaterInColumn0", ">D000,K5", {"LD> D000 K5"}},
        RowCase{"CompareGreaterInColumn3", "- - - >D000,K5", {"AND> D000 K5"}},
        RowCase{"LessOrEqualInColumn1", "- <=D001,K7", {"AND<= D001 K7"}},
        RowCase{"GreaterOrEqualInColumn1", "- >=D001,K7", {"AND>= D001 K7"}},
        RowCase{"EqualLessAndNotEqual",
                "=D0,K1 <D1,K2 <>D2,K3",
                {"LD= D0 K1", "AND< D1 K2", "AND<> D2 K3"}},
        RowCase{"EdgesInBothForms", "^X0 _X1 .. _X2", {"LDP X0", "ANDF X1", "ANDF X2"}},
        RowCase{"FallingEdgeLoad", "_X5", {"LDF X5"}},
        RowCase{"OutputInstruction", "~~ [SET,Y001]", {"SET Y001"}},
        RowCase{"FunctionBoxOfTwoOperands", "~~ {MOV,D000,D001}", {"MOV D000 D001"}},
        RowCase{"FunctionBoxOfThreeOperands", "~~ {ADD,D000,D001,D002}", {"ADD D000 D001 D002"}},
        RowCase{"ContactBehindAWireHasNoLoad", "- X002", {"AND X002"}}, RowCase{"EmptyRow", "", {}},
        RowCase{"LinkMarkDoesNotMatter", "X003|", {"LD X003"}},
        RowCase{"InvInColumn0", "INV X1", {"INV", "AND X1"}},
        RowCase{"OutputsAreTranslatedWhereTheyStand", "(Y1) X1", {"OUT Y1", "AND X1"}},
        RowCase{"UnknownKindsGiveNothing", "17@0&0@X1&0&0&0@0 -1@0&0@X1&0&0&0@0 X2", {"AND X2"}},
        RowCase{"MissingOperandsReadAsEmpty", "4@0&0@@0 - 8@0&0@Y000@0", {"LD ", "OUT Y000 "}}),
    [](const auto& info) { return info.param.name; });

// An index past the last row is no error: it gives no lines and no kind, so callers may look one
// row further.
TEST_F(CompilerTest, RowBeyondWorkRowsGivesNothing) {
    WorkRows = {BuildRow("X000")};
    std::vector<std::string> lines;
    TranslateRow(lines, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(WorkCellKind(1, 0), std::nullopt);
    EXPECT_EQ(WorkCellKind(0, 0), ElementKind::NormallyOpen);
}

// A failure keeps what was already translated: LD X000 from column 0 stays in the list when column
// 1 cannot be read.
TEST_F(CompilerTest, DamagedRowsFailTheTranslation) {
    std::vector<std::string> lines;
    WorkRows = {BuildRow("X000 x@0&0@0&0&0&0@0")};
    EXPECT_EQ(ErrorOf([&lines] { TranslateRow(lines, 0); }), "'x' is not a valid integer value");
    EXPECT_EQ(lines, std::vector<std::string>{"LD X000"});
    // Cutting at the last semicolon leaves eleven cells, 0 to 10, so the translation runs as far
    // as column 11 and fails there.
    WorkRows = {BuildRow("X000").substr(0, BuildRow("X000").rfind(';'))};
    EXPECT_EQ(ErrorOf([&lines] { TranslateRow(lines, 0); }), "List index out of bounds (11)");
}

}  // namespace
}  // namespace vornlet::testing
