// The rows container: the cells it keeps read as the row's text reads, and stay with their
// texts through every writer.
#include "core/sheet/SheetRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/codec/CellCodec.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {
namespace {

// What a read gives: its value as text, or the message of the error it raises.
std::string Outcome(const std::function<std::string()>& read) {
    // Only a VornletError becomes text, so a read that fails can be compared with another by its
    // message. Any other exception leaves this function and fails the test.
    try {
        return read();
    } catch (const VornletError& e) {
        return std::string("error: ") + e.what();
    }
}

// Every read of every cell of the row, from the kept cells and from the text itself.
std::vector<std::string> KeptReads(const SheetRows& rows, size_t row) {
    std::vector<std::string> reads;
    const RowCells cells = rows.Cells(row);
    // Runs one column past each end, so the error a read raises outside the row is compared as
    // well as the values inside it.
    for (int c = -1; c <= ColumnCount; ++c) {
        reads.push_back(Outcome([&] { return std::to_string(cells.KindNumber(c)); }));
        reads.push_back(Outcome([&] { return std::to_string(cells.HasLink(c)); }));
        if (c < 0 || c >= ColumnCount)
            continue;
        reads.push_back(Outcome([&] { return std::string(cells.At(c).KindText()); }));
        // The bound is inclusive, which also reads the first operand beyond those a Cell stores.
        for (size_t k = 0; k <= Cell::kStoredOperands; ++k)
            reads.push_back(Outcome([&] { return cells.At(c).OperandText(k); }));
    }
    return reads;
}

// Must push the same reads in the same order as KeptReads. The two lists are compared by position,
// so a read added to one has to be added to the other.
std::vector<std::string> TextReads(const std::string& text) {
    std::vector<std::string> reads;
    for (int c = -1; c <= ColumnCount; ++c) {
        // Built outside Outcome, so an error raised while building the row would end the test
        // instead of being recorded as a read's result.
        const CellRow cells(text, static_cast<size_t>(ColumnCount) + 1);
        reads.push_back(Outcome([&] { return std::to_string(cells.At(c).KindNumber()); }));
        reads.push_back(Outcome([&] { return std::to_string(cells.At(c).HasLink()); }));
        if (c < 0 || c >= ColumnCount)
            continue;
        reads.push_back(Outcome([&] { return std::string(cells.At(c).KindText()); }));
        for (size_t k = 0; k <= Cell::kStoredOperands; ++k)
            reads.push_back(Outcome([&] { return cells.At(c).OperandText(k); }));
    }
    return reads;
}

// Twelve cells: the given ones from column 0, empty cells after them.
std::string RowOf(std::vector<std::string> cells) {
    // Only fills up: three given cells get nine empty ones, and more than twelve would all be
    // kept. An empty text in the list counts as a cell.
    while (cells.size() < static_cast<size_t>(ColumnCount))
        cells.emplace_back(EmptyCellText);
    return JoinText(cells, ';');
}

// The name becomes the last part of the test's name, so it must be unique in the list and hold
// only letters and digits.
struct RowCase {
    const char* name;
    std::string text;
};

class KeptCells : public testing::TestWithParam<RowCase> {};

TEST_P(KeptCells, ReadAsTheRowTextReads) {
    const SheetRows rows({GetParam().text});
    EXPECT_EQ(KeptReads(rows, 0), TextReads(GetParam().text));
}

// The cases go from plain rows to damaged ones. A damaged row passes when both ways of reading
// raise the same message, so no expected message is written here. ElevenCells and ThirteenCells
// are spelled out or extended by hand because RowOf fills any shorter list up to twelve; the
// thirteenth cell stands at column 12, which the reads reach too.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeptCells,
    testing::Values(
        RowCase{"Empty", EmptyRowText()},
        RowCase{"ContactLinkCoil",
                RowOf({"4@3&0@X000&0&0&0@0", "1@0&0@0&0&0&0@0", "8@0&0@T000&K10&0&0@0"})},
        RowCase{"FunctionBoxAndCompare",
                RowOf({"11@0&0@D000&K5&0&0@0", "16@3&0@ADD&D000&D001&D002@0"})},
        RowCase{"KindBeyondTheElements", RowOf({"99@0&0@X000&0&0&0@0", "127@5&0@Y&0@0"})},
        RowCase{"KindTooLargeToPack", RowOf({"128@0&0@X000&0&0&0@0"})},
        RowCase{"KindWithLeadingZero", RowOf({"04@03&0@X000&0&0&0@0", "00@0&0@0&0&0&0@0"})},
        RowCase{"DamagedKind", RowOf({"x@0&0@0&0&0&0@0", "4&1@0&0@X000"})},
        RowCase{"DamagedLink", RowOf({"4@q&0@X001&0&0&0@0", "4@3x&0@X002", "4@@X003"})},
        RowCase{"FewerFields", RowOf({"4", "4@0", "4@0&0", ""})},
        RowCase{"MoreOperands", RowOf({"16@0&0@MOV&D000&D001&0&extra@0@more"})},
        RowCase{"BlankInACell", RowOf({"4@0&0@X000 &0&0&0@0", " 8@0&0@Y000&0&0&0@0"})},
        RowCase{"QuotedItem", RowOf({"4@0&0@\"a\"\"b\"&0&0&0@0"})},
        RowCase{"ElevenCells",
                "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
                "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;"
                "0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0;0@0&0@0&0&0&0@0"},
        RowCase{"ThirteenCells", RowOf({}) + ";4@3&0@X000&0&0&0@0"},
        RowCase{"UnplainBeyondTheTwelfth", RowOf({}) + "; x"}, RowCase{"NoText", ""}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(SheetRows, ReadsTheCellsOfARowWrittenByThisSystem) {
    const SheetRows rows(
        {RowOf({"4@3&0@X000&0&0&0@0", "1@0&0@0&0&0&0@0", "8@0&0@T000&K10&0&0@0"})});
    const RowCells cells = rows.Cells(0);
    EXPECT_EQ(cells.Kind(0), ElementKind::NormallyOpen);
    // The link is the first number of the second field: 3 in cell 0 gives a link, 0 in cell 1
    // gives none.
    EXPECT_TRUE(cells.HasLink(0));
    EXPECT_EQ(cells.Kind(1), ElementKind::HorizontalLine);
    EXPECT_FALSE(cells.HasLink(1));
    EXPECT_EQ(cells.At(2).Operand(0), "T000");
    EXPECT_EQ(cells.At(2).Operand(1), "K10");
    // This cell was not given; RowOf added it.
    EXPECT_EQ(cells.Kind(11), ElementKind::Empty);
}

TEST(SheetRows, ADamagedCellFailsAsItsTextDoes) {
    // Each damaged cell has one bad field, the kind in column 0 and the link in column 1, and the
    // second row has no text at all.
    const SheetRows rows({RowOf({"x@0&0@0&0&0&0@0", "4@q&0@X001&0&0&0@0"}), ""});
    // The inner catch checks the message and throws again, so that the macro can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                rows.Cells(0).KindNumber(0);
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
                throw;
            }
        },
        ConversionError);
    // The bad kind in column 0 does not get in the way: the message names the link text of the
    // cell that was asked for.
    EXPECT_EQ(Outcome([&] { return std::to_string(rows.Cells(0).HasLink(1)); }),
              "error: 'q' is not a valid integer value");
    EXPECT_EQ(Outcome([&] { return std::to_string(rows.Cells(1).KindNumber(0)); }),
              "error: List index out of bounds (0)");
}

// After each writer every row's kept cells read as its text.
void ExpectInStep(const SheetRows& rows, const std::vector<std::string>& texts) {
    // Stops here when the rows differ, since the loop takes its count from rows and would
    // otherwise index past a shorter texts.
    ASSERT_EQ(rows, texts);
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(KeptReads(rows, r), TextReads(texts[r])) << "row " << r;
}

TEST(SheetRows, WritersKeepTheCellsWithTheirTexts) {
    const std::string contact = RowOf({"4@0&0@X000&0&0&0@0"});
    const std::string coil = RowOf({"8@3&0@Y001&0&0&0@0"});
    const std::string blank = RowOf({"5@0&0@X 2&0&0&0@0"});
    SheetRows rows({EmptyRowText(), contact});
    rows.Replace(0, coil);
    ExpectInStep(rows, {coil, contact});
    // One row gives way to three, so the sheet grows from two rows to four.
    rows.Splice(1, 1, std::vector<std::string>{blank, EmptyRowText(), contact});
    ExpectInStep(rows, {coil, blank, EmptyRowText(), contact});
    // The opposite case: three rows shrink to one, and the contact row behind them moves from
    // index 3 to 1.
    rows.Splice(0, 3, std::vector<std::string>{contact});
    ExpectInStep(rows, {contact, contact});
    rows.Splice(1, 1, std::vector<std::string>{blank});
    ExpectInStep(rows, {contact, blank});
    rows.Insert(0, coil);
    // The sheet has three rows by now, so index 3 is its end and the insert appends.
    rows.Insert(3, "");
    ExpectInStep(rows, {coil, contact, blank, ""});
    rows.Erase(1);
    ExpectInStep(rows, {coil, blank, ""});
    // Load hands back the texts it replaces.
    const std::vector<std::string> before = rows.Load({blank});
    EXPECT_EQ(before, (std::vector<std::string>{coil, blank, ""}));
    ExpectInStep(rows, {blank});
    // One row is left, so index 1 is the first that Splice and Erase refuse. Insert accepts 1 as
    // the end, which is why it is tried with 2.
    EXPECT_THROW(rows.Splice(1, 1, std::vector<std::string>{}), ListIndexError);
    EXPECT_THROW(rows.Erase(1), ListIndexError);
    EXPECT_THROW(rows.Insert(2, contact), ListIndexError);
    // A refused call must leave both texts and cells as they were.
    ExpectInStep(rows, {blank});
}

// A row keeps its stamp while it keeps its text and takes a new one with every write, the same
// text written again included; rows moved by an insert or an erase keep theirs, and no two
// rows, in this sheet or another, share one.
TEST(SheetRows, ARowsStampChangesExactlyWhenItTakesAText) {
    const std::string contact = RowOf({"4@0&0@X000&0&0&0@0"});
    SheetRows rows({EmptyRowText(), contact, contact});
    const uint64_t first = rows.Stamp(0);
    const uint64_t second = rows.Stamp(1);
    const uint64_t third = rows.Stamp(2);
    // Both rows hold the same text, so a stamp cannot be worked out from the text alone.
    EXPECT_NE(second, third);
    rows.Replace(1, contact);
    EXPECT_NE(rows.Stamp(1), second);
    EXPECT_EQ(rows.Stamp(0), first);
    EXPECT_EQ(rows.Stamp(2), third);
    // Moves every row down by one: the stamps taken at 0 and 2 are now looked for at 1 and 3.
    rows.Insert(0, contact);
    EXPECT_EQ(rows.Stamp(1), first);
    EXPECT_EQ(rows.Stamp(3), third);
    // Takes out the row that carried the first stamp; the third moves back from 3 to 2.
    rows.Erase(1);
    EXPECT_EQ(rows.Stamp(2), third);
    // Two rows for one push the untouched last row from 2 to 3.
    rows.Splice(0, 1, std::vector<std::string>{contact, contact});
    EXPECT_EQ(rows.Stamp(3), third);
    // A copy holds equal texts but takes stamps of its own.
    const SheetRows copy(rows);
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_NE(copy.Stamp(r), rows.Stamp(r)) << r;
    const uint64_t last = rows.Stamp(3);
    rows.Load({contact, contact, contact, contact});
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_NE(rows.Stamp(r), last) << r;
}

// A big sheet's rows are read in parts; every part's rows keep their own cells.
TEST(SheetRows, ABigSheetReadsEveryRowAsItsText) {
    const std::vector<std::string> forms = {
        RowOf({"4@0&0@X000&0&0&0@0"}), RowOf({"5@3&0@X 1&0&0&0@0"}), "",
        RowOf({"8@0&0@Y002&0&0&0@0", "x@0&0@0&0&0&0@0"}), RowOf({"6@3&0@\"a\"\"b\"&0@0"})};
    std::vector<std::string> texts;
    // Since 7 and 5 share no factor, the index runs 0, 2, 4, 1, 3 and repeats, so all five forms
    // are spread over the whole sheet.
    for (int r = 0; r < 40'000; ++r)
        texts.push_back(forms[static_cast<size_t>(r * 7 % 5)]);
    const SheetRows rows(texts);
    const SheetRows copy = rows;
    // Samples 41 rows, the last at 39,880. The step is no multiple of 5, so the samples do not
    // stay on one form. The final row is off the step and is checked on its own below.
    for (size_t r = 0; r < texts.size(); r += 997) {
        EXPECT_EQ(KeptReads(rows, r), TextReads(texts[r])) << "row " << r;
        EXPECT_EQ(KeptReads(copy, r), TextReads(texts[r])) << "row " << r;
    }
    EXPECT_EQ(KeptReads(rows, texts.size() - 1), TextReads(texts.back()));
}

TEST(SheetRows, ACopyKeepsCellsOfItsOwn) {
    // A quoted item with a doubled quote reads as a"b, which differs from the characters in the
    // row's text.
    const std::string quoted = RowOf({"4@0&0@\"a\"\"b\"&0&0&0@0"});
    auto original = std::make_unique<SheetRows>(std::vector<std::string>{quoted, EmptyRowText()});
    const SheetRows copy = *original;
    // The original is destroyed before the copy is read, so the copy must not depend on anything
    // the original owned.
    original.reset();
    EXPECT_EQ(copy.Cells(0).At(0).Operand(0), "a\"b");
    ExpectInStep(copy, {quoted, EmptyRowText()});
}

TEST(SheetRows, TheSheetsWritersKeepItsCells) {
    StartSheetModule();
    LoadSheet({EmptyRowText(), EmptyRowText()});
    // SetCell takes the column first and then the row, while GetElementKind and GetOperand below
    // take the row first.
    SetCell(3, 1, "4@0&0@X007&0&0&0@0");
    // The cell was written with link 0 and is expected to have a link after this call, so the
    // false does not mean that the link is off.
    SetVerticalLink(3, 1, false);
    EXPECT_EQ(GetElementKind(LadderSheet, 1, 3), ElementKind::NormallyOpen);
    EXPECT_TRUE(SheetCells(1).HasLink(3));
    EXPECT_EQ(GetOperand(LadderSheet, 1, 3, 0), "X007");
    ExpectInStep(LadderSheet, LadderSheet.Rows());
}

}  // namespace
}  // namespace vornlet
