// The cell codec: a cell read once answers every read, errors included, as reading the field
// from the text with SplitText does; the texts writers form; the one-item rule; and the table
// of statement forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/StatementTable.h"
#include "core/device/InstructionTable.h"
#include "core/sheet/SheetRows.h"
#include "core/text/IntegerText.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {
namespace {

// What a read gives: its value, or the text of the error it raises.
template <typename Read>
std::string Outcome(Read&& read) {
    // The two prefixes keep a value from ever equalling an error text. Only VornletError is turned
    // into text; another exception leaves this function and fails the test. The read has to return
    // a std::string, which is why callers wrap views and numbers first.
    try {
        return "value " + read();
    } catch (const VornletError& e) {
        return std::string("error ") + e.what();
    }
}

// The reads as SplitText gives the fields, item by item.
std::string FieldItem(const std::string& text, char delimiter, long long index) {
    // An empty text splits into no items, so even index 0 raises the list index error. The parsed
    // cell has to raise the same error with the same number.
    std::vector<std::string> items;
    SplitText(text, delimiter, items);
    return ListItem(items, index);
}
std::string KindByFields(const std::string& cell) {
    return std::to_string(StrToInt(FieldItem(cell, '@', 0)));
}
std::string LinkByFields(const std::string& cell) {
    // The item is converted before it is compared, so a word such as "y" raises an error and does
    // not count as "none". The second item of the pair is not looked at.
    return StrToInt(FieldItem(FieldItem(cell, '@', 1), '&', 0)) == 3 ? "link" : "none";
}
std::string OperandByFields(const std::string& cell, size_t k) {
    std::vector<std::string> operands;
    SplitText(FieldItem(cell, '@', 2), '&', operands);
    // A missing operand and a missing field differ: "4@0&0@X" gives an empty text for k = 1, while
    // "4" has no third field and raises an index error for every k.
    return k < operands.size() ? operands[k] : std::string();
}

TEST(CellCodecTest, EveryReadAgreesWithTheFieldsAsSplit) {
    // No expected values are listed, because each is worked out from the same text by the plain
    // split. Damaged cells can therefore stand beside good ones. In the last text ';' does not
    // divide anything at cell level, so its kind field is "4;5" and fails as a number.
    const std::vector<std::string> cells = {
        "4@0&0@X000&0&0&0@0",
        "4@3&0@X000&0&0&0@0",
        "16@0&0@ADD&D0&D1&D2@0",
        "8@0&0@T000&K10&0&0@0",
        "",
        "4",
        "4@",
        "4@ &0@X000",
        "x@0&0@X000&0&0&0@0",
        "4@y&0@X000&0&0&0@0",
        "4@0&0@",
        "4@0&0@A&B&C&D&E&F@0",
        " 4 @ 3 & 0 @ X000 & 0 @ 0 ",
        "\"4\"@\"3\"&0@\"X\"\"Y\"&\"\"&Z@0",
        "99@0&0@0&0&0&0@0",
        "-1@0&0@0&0&0&0@0",
        "+7@+3&0@0@0",
        "@@@",
        "4@0&0@X000&&0&0@0",
        "4@0&0@&",
        "4@&@X",
        "4@0&0@A&B&C&D",
        "4@0&0@X000&0&0&0@0@9",
        "4;5@0&0@X",
    };
    for (const std::string& text : cells) {
        SCOPED_TRACE(text);
        // Declared before the cell so that it is destroyed after it.
        ItemStore store;
        const Cell cell = ParseCell(text, store);
        // The reads are wrapped one by one, since a cell whose kind fails may still have a
        // readable link and operands.
        EXPECT_EQ(Outcome([&] { return std::to_string(cell.KindNumber()); }),
                  Outcome([&] { return KindByFields(text); }));
        EXPECT_EQ(Outcome([&] { return std::string(cell.HasLink() ? "link" : "none"); }),
                  Outcome([&] { return LinkByFields(text); }));
        // The longest operand list here, A to F, has six items, so k = 6 reads past the end in
        // every cell.
        for (size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(Outcome([&] { return cell.OperandText(k); }),
                      Outcome([&] { return OperandByFields(text, k); }));
        }
    }
}

TEST(CellCodecTest, RowsSplitAsSplitTextSplitsThem) {
    // A ';' inside a quoted cell does not divide the row, so the eighth text has two cells. The
    // literal after \xe9 is broken in two because a hex escape would otherwise swallow the zeros
    // that follow. The zero byte is added as a std::string because a plain literal would end
    // there.
    const std::vector<std::string> rows = {
        "",
        ";",
        "a;",
        ";a",
        "a;;b",
        "4@0&0@X000&0&0&0@0;1@0&0@0&0&0&0@0;0@3&0@0&0&0&0@0",
        "4@0&0@X000 ;  8@0&0@Y000&0&0&0@0",
        "\"4@0&0@A;B\";x",
        // Blanks, quotes and bytes above 127 where the row is scanned by the word.
        "4@0&0@X000&0&0&0@0;8@0&0@Y0 0&0&0&0@0",
        "4@0&0@X000&0&0&0@0;8@0&0@\"Y\"\"0\"&0@0",
        "4@0&0@X000&0&0&0@0;1@0&0@0&0&0&0@0\t",
        "4@0&0@X\xe9"
        "000&0&0&0@0;1@0&0@0&0&0&0@0",
        // Fields and items cut short or left empty, in the middle of a row and at its end.
        "4@3&0@A&B&C&D&E@0;@;4@;4@&;4@0&0@&;4@0&0@a&;x@y@z@w;4@3@",
        "4@0&0@A&B&C&D@0@9;12@3;;4@30&0@X",
        "4@&0@X;4@@X;4&1@0&0@X;4@0&0&@&X&;4@3&0@X&&&&&@0",
        // Long fields, where a row is read eight bytes at a time.
        "4@0&0@ABCDEFGHIJKLMNOPQRSTUVW@0;5@3&0@X;",
        "4@0&0@X000&0&0&0@0;4@3&0@ABCDEFGHIJ\"K&0&0&0@0;1@0&0@0&0&0&0@0",
        "4@0&0@ABCDEFGHIJKLMNOP\x01Q;5@3&0@X",
        "4@3&0@ABCDEFGHIJKLMNOPQRSTUVWXYZ;5@3&0@X ;6@0",
        // Operand fields read sixteen bytes at a time: the field's end and the cell's in the
        // block, past it, at a blank, quote, control character or zero, or with no field after.
        "4@0&0@X000&0&0&0@0;1@0&0@0&0&0&0@0;8@0&0@Y000&0&0&0@0",
        "4@0&0@A&B&C&D&E&F@0@9@8;1@0&0@0&0&0&0@0;4@0&0@;1@0&0@0&0&0&0@0",
        "4@0&0@X000&0&0&0;1@0&0@0&0&0&0@0;4@0&0@&&&&;1@0&0@0&0&0&0@0",
        "4@0&0@@@;1@0&0@0&0&0&0@0;4@0&0@X@@0&0;1@0&0@0&0&0&0@0",
        "4@0&0@X000&0&0&0@0 ;1@0&0@0&0&0&0@0",
        "4@0&0@X000&\"0&0&0@0;1@0&0@0&0&0&0@0",
        "4@0&0@X000&0&0&0@\x01;1@0&0@0&0&0&0@0",
        "4@0&0@X000&0&0&0@0;1@0&0@0&0&0&0@0\t;1@0&0@0&0&0&0@0",
        "4@0&0@X000&0&0&0@0;1@0&0@0&0&0&0@0;4@0&0@X0" + std::string(1, '\0') +
            "&0@0;1@0&0@0&0&0&0@0",
        "4@0&0@ABCDEFGHIJKLMNO&0&0&0@0;1@0&0@0&0&0&0@0",
        "4@0&0@ABCDEFGHIJKLMNOP@0;1@0&0@0&0&0&0@0",
    };
    for (const std::string& row : rows) {
        // Limits of one and two make the reader stop in the middle of longer rows, where it must
        // not be disturbed by what follows; kAll reads to the end.
        for (const size_t limit : {size_t{1}, size_t{2}, CellRow::kAll}) {
            SCOPED_TRACE(row + " limit " + std::to_string(limit));
            std::vector<std::string> cells;
            SplitText(row, ';', cells);
            // The reference splits the whole row and then drops the surplus, so the cells up to
            // the limit must come out as if there were no limit.
            if (cells.size() > limit)
                cells.resize(limit);
            const CellRow parsed(row, limit);
            // The cells a sheet keeps for the row, its first ColumnCount.
            const SheetRows kept({row});
            // The sizes must match before the loop, which indexes both lists with the same c.
            ASSERT_EQ(parsed.Size(), cells.size());
            for (size_t c = 0; c < cells.size(); ++c) {
                const auto kindText = [&] { return FieldItem(cells[c], '@', 0); };
                const auto link = [&] { return LinkByFields(cells[c]); };
                EXPECT_EQ(Outcome([&] { return std::string(parsed[c].KindText()); }),
                          Outcome(kindText));
                // The sheet's rows are built without the limit, but the loop visits only cells
                // below it. The guard keeps the reads within the columns that a sheet row holds.
                const bool isKept = c < static_cast<size_t>(ColumnCount);
                const auto keptCell = [&] { return kept.Cells(0).At(static_cast<int>(c)); };
                if (isKept) {
                    EXPECT_EQ(Outcome([&] { return std::string(keptCell().KindText()); }),
                              Outcome(kindText));
                    // The sheet row answers by column number here, without handing out a cell. Its
                    // answer is held against the parsed row, so both must give the same number or
                    // raise the same error.
                    EXPECT_EQ(
                        Outcome([&] {
                            return std::to_string(kept.Cells(0).KindNumber(static_cast<int>(c)));
                        }),
                        Outcome([&] { return std::to_string(parsed[c].KindNumber()); }));
                }
                EXPECT_EQ(
                    Outcome([&] { return std::string(parsed[c].HasLink() ? "link" : "none"); }),
                    Outcome(link));
                // The link is also asked by column, and checked against the plain split.
                if (isKept) {
                    EXPECT_EQ(Outcome([&] {
                                  return std::string(
                                      kept.Cells(0).HasLink(static_cast<int>(c)) ? "link" : "none");
                              }),
                              Outcome(link));
                }
                // Six covers the longest list, A to F, and runs past the end of the usual four
                // operands, where the answer is an empty text.
                for (size_t k = 0; k < 6; ++k) {
                    EXPECT_EQ(Outcome([&] { return parsed[c].OperandText(k); }),
                              Outcome([&] { return OperandByFields(cells[c], k); }));
                    if (isKept) {
                        EXPECT_EQ(Outcome([&] { return keptCell().OperandText(k); }),
                                  Outcome([&] { return OperandByFields(cells[c], k); }));
                    }
                }
            }
        }
    }
}

TEST(CellCodecTest, PlainRowsHaveNoBlankControlCharacterOrQuote) {
    // One such cell is 19 characters long, so after two of them the odd character comes at
    // position 38 or later, well past the first blocks of a scan.
    const std::string cell = "4@0&0@X000&0&0&0@0;";
    // The cases sit on the edges of the rule: '!' is the first character above the blank and still
    // plain, as are 0x7f and bytes above it. An empty row has nothing to break the rule. The
    // length 10 is needed because the text would otherwise end at its zero byte; it takes in eight
    // characters, that zero and the literal's own end.
    const struct {
        std::string row;
        bool plain;
    } cases[] = {
        {cell + cell + "1@0&0@0&0&0&0@0", true},
        {cell + "4@0&0@X\xe9"
                "0!0&0&0&0@0",
         true},
        {cell + cell + " 1@0&0@0&0&0&0@0", false},
        {cell + "4@0&0@X\"0\"&0&0&0@0", false},
        {cell + cell + "1@0&0@0&0&0&0@0\x01", false},
        {cell + std::string("4@0&0@X0\0", 10) + "&0@0", false},
        {"\x7f", true},
        {" ", false},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(CellRow(c.row).Plain(), c.plain);
        // The whole row counts, also where its cells beyond the limit are not read.
        EXPECT_EQ(CellRow(c.row, 1).Plain(), c.plain);
    }
}

TEST(CellCodecTest, DamagedCellsNameTheFieldThatFails) {
    ItemStore store;
    // Parsing a damaged cell raises nothing; the error comes only when a field is read. The index
    // in the message is the number of the field: 0 for the kind, 1 for the link, 2 for the
    // operands.
    const Cell none = ParseCell("", store);
    EXPECT_EQ(Outcome([&] { return std::to_string(none.KindNumber()); }),
              "error List index out of bounds (0)");
    EXPECT_EQ(Outcome([&] { return std::to_string(none.HasLink()); }),
              "error List index out of bounds (1)");
    EXPECT_EQ(Outcome([&] { return std::string(none.Operand(0)); }),
              "error List index out of bounds (2)");
    // Here the fields exist but are no numbers, so the errors name the text and not an index.
    const Cell word = ParseCell("x@y&0@X000", store);
    EXPECT_EQ(Outcome([&] { return std::to_string(word.KindNumber()); }),
              "error 'x' is not a valid integer value");
    EXPECT_EQ(Outcome([&] { return std::to_string(word.HasLink()); }),
              "error 'y' is not a valid integer value");
    // These reads report the damage without raising, and the operands stay readable although both
    // fields before them fail.
    EXPECT_FALSE(word.KindReadable());
    EXPECT_FALSE(word.LinkReadable());
    EXPECT_EQ(word.OperandOrEmpty(0), "X000");
    EXPECT_EQ(word.OperandOrEmpty(1), "");
}

TEST(CellCodecTest, RowViewsOutliveTheSplitAlsoForUnescapedItems) {
    // In the first cell a doubled quote stands for one quote. The second cell is quoted as a
    // whole, so its semicolon is part of the operand and the row has three cells, not four.
    const std::string row = "4@0&0@\"X\"\"1\"&0&0&0@0;\"8@0&0@Y;0&0&0&0@0\";1@0&0@0&0&0&0@0";
    CellRow cells(row);
    ASSERT_EQ(cells.Size(), 3U);
    // The text X"1 does not occur in the row, where the quote is doubled, so this view cannot
    // point into the row and needs storage kept by the cells.
    EXPECT_EQ(cells[0].Operand(0), "X\"1");
    EXPECT_EQ(cells[1].Kind(), ElementKind::Coil);
    EXPECT_EQ(cells[1].Operand(0), "Y;0");
    EXPECT_EQ(cells[2].Kind(), ElementKind::HorizontalLine);
    EXPECT_EQ(Outcome([&] { return std::string(cells.At(3).KindText()); }),
              "error List index out of bounds (3)");
    // Moving the cells must carry that storage along, or the view of the unescaped operand would
    // be left dangling.
    const CellRow moved = std::move(cells);
    EXPECT_EQ(moved[0].Operand(0), "X\"1");
}

TEST(CellCodecTest, WritersFormTheStoredTexts) {
    // Operands not given are written as "0" up to four, so one operand still yields a complete
    // cell.
    EXPECT_EQ(FormatCell(ElementKind::NormallyOpen, false, {"X000"}), "4@0&0@X000&0&0&0@0");
    EXPECT_EQ(FormatCell(ElementKind::Coil, false, {"T000", "K50"}), "8@0&0@T000&K50&0&0@0");
    EXPECT_EQ(FormatCell(ElementKind::FunctionBox, false,
                         std::vector<std::string>{"ADD", "D0", "D1", "D2"}),
              "16@0&0@ADD&D0&D1&D2@0");
    // A link is written as 3 in the first item of the second field, the value that the reads look
    // for.
    EXPECT_EQ(FormatCell(ElementKind::Empty, true, {}), "0@3&0@0&0&0&0@0");
    EXPECT_EQ(RelinkCell("4@0&0@X000&0&0&0@0", true), "4@3&0@X000&0&0&0@0");
    // Only the link item changes; a fifth field that the form does not have is carried along
    // untouched.
    EXPECT_EQ(RelinkCell("4@3&0@X000&0&0&0@0@extra", false), "4@0&0@X000&0&0&0@0@extra");
    // A text without a second field has nowhere to put the link, so it raises an error and is not
    // extended.
    EXPECT_THROW(RelinkCell("4", true), ListIndexError);
}

TEST(CellCodecTest, OnlyPlainTextsStayOneItem) {
    struct Case {
        std::string text;
        std::string_view delimiters;
        bool stays;
    };
    // A quote matters only at the start, where it would open a quoted item; at the end it is
    // ordinary text. Blanks and tabs are refused anywhere. '@' is harmless between cells of a row
    // but not inside a cell, so the answer depends on the delimiters given.
    const std::vector<Case> cases = {
        {"X000", kCellDelimiters, true},
        {"", kCellDelimiters, true},
        {"X 0", kCellDelimiters, false},
        {"X\t0", kRowDelimiters, false},
        {"\"X", kCellDelimiters, false},
        {"X\"", kCellDelimiters, true},
        {"A;B", kRowDelimiters, false},
        {"4@0&0@X@0", kRowDelimiters, true},
        {"A@B", kCellDelimiters, false},
        {"A&B", kCellDelimiters, false},
        {std::string("A\x7f"), kCellDelimiters, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StaysOneItem(c.text, c.delimiters), c.stays);
        // The rule says what the split does: the joined text gives the item back alone.
        std::vector<std::string> items;
        // The added "Z" shows that the text ends where it should and does not draw in its
        // neighbour.
        SplitText(c.text + std::string(1, c.delimiters.front()) + "Z", c.delimiters.front(), items);
        // Nothing is claimed for refused texts: the split uses just the first delimiter of the
        // set, so a text refused because of another one may still come back whole.
        if (c.stays) {
            EXPECT_EQ(items, (std::vector<std::string>{c.text, "Z"}));
        }
    }
}

// The stored numbers are the file format: each kind keeps its number, reads back from its cell
// text as itself, and belongs to the family that the compiler and the editor treat it as.
TEST(ElementKindsTest, EachKindKeepsItsStoredNumberAndFamily) {
    using K = ElementKind;
    using F = ElementFamily;
    struct Case {
        int number;
        K kind;
        F family;
        bool typed;  // made from a text typed into the command window
        bool lastColumn;
    };
    const std::vector<Case> cases = {
        {0, K::Empty, F::None, false, false},
        {1, K::HorizontalLine, F::Wire, false, false},
        {2, K::Inverter, F::Inverter, false, false},
        {3, K::VerticalLink, F::None, false, false},
        {4, K::NormallyOpen, F::Contact, true, false},
        {5, K::NormallyClosed, F::Contact, true, false},
        {6, K::RisingEdge, F::Contact, true, false},
        {7, K::FallingEdge, F::Contact, true, false},
        {8, K::Coil, F::Output, true, true},
        {9, K::OutputInstruction, F::Output, true, true},
        {10, K::CompareEqual, F::Compare, true, false},
        {11, K::CompareGreater, F::Compare, true, false},
        {12, K::CompareLess, F::Compare, true, false},
        {13, K::CompareNotEqual, F::Compare, true, false},
        {14, K::CompareLessEqual, F::Compare, true, false},
        {15, K::CompareGreaterEqual, F::Compare, true, false},
        {16, K::FunctionBox, F::Output, true, true},
    };
    // A kind added to the table without a case here makes this fail, so the list below stays
    // complete.
    ASSERT_EQ(cases.size(), kElementKinds.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(KindValue(c.kind), c.number);
        EXPECT_EQ(KindOf(c.number), c.kind);
        ItemStore store;
        // Even with no operands given, the cell text must carry the kind through writing and
        // reading.
        EXPECT_EQ(ParseCell(FormatCell(c.kind, false, {}), store).Kind(), c.kind);
        const ElementTraits* traits = TraitsOf(c.kind);
        // An assertion that stops the test, since the lines below follow the pointer.
        ASSERT_NE(traits, nullptr);
        EXPECT_EQ(traits->kind, c.kind);
        EXPECT_EQ(traits->family, c.family);
        EXPECT_EQ(IsContact(c.kind), c.family == F::Contact);
        EXPECT_EQ(IsCompare(c.kind), c.family == F::Compare);
        EXPECT_EQ(IsOutput(c.kind), c.family == F::Output);
        EXPECT_EQ(IsTyped(traits->operands.form), c.typed);
        EXPECT_EQ(traits->operands.lastColumn, c.lastColumn);
        // Only the empty kind has no picture, which a negative number marks.
        EXPECT_EQ(traits->picture >= 0, c.number != 0);
        EXPECT_EQ(CompareSignOf(c.kind) == nullptr, c.family != F::Compare);
        // Contacts and compares are the two families that form conditions in the statements;
        // wires, the inverter and outputs are not among them.
        EXPECT_EQ(traits->statements.form == LineForm::Condition,
                  c.family == F::Contact || c.family == F::Compare);
    }
}

// A kind read from a file outside 0 to 16 is carried unchanged and is no element.
TEST(ElementKindsTest, AKindOutsideTheTableIsNoElement) {
    // -1 and 17 are the direct neighbours of the valid range, where a wrong bound would show
    // first.
    for (const int number : {-1, 17, 99}) {
        SCOPED_TRACE(number);
        const ElementKind kind = KindOf(number);
        // A null pointer stands for no element, so callers must check it before they use the
        // traits of a kind read from a file.
        EXPECT_EQ(TraitsOf(kind), nullptr);
        EXPECT_EQ(FamilyOf(kind), ElementFamily::None);
        EXPECT_FALSE(IsContact(kind) || IsCompare(kind) || IsOutput(kind) || Conducts(kind));
        const std::string text = std::to_string(number) + "@0&0@X000&0&0&0@0";
        ItemStore store;
        // The number goes through reading and writing unchanged: 99 is read as 99 and written as
        // 99, not replaced by the empty kind.
        EXPECT_EQ(KindValue(ParseCell(text, store).Kind()), number);
        EXPECT_EQ(FormatCell(kind, false, {"X000"}), text);
    }
}

TEST(StatementTableTest, EachLoadableKindHasItsThreeForms) {
    struct Case {
        ElementKind kind;
        std::string_view load, andForm, orForm;
        int operands;
    };
    // Contacts take one operand and compares two. The checks below use that count to tell the two
    // groups apart.
    const std::vector<Case> cases = {
        {ElementKind::NormallyOpen, "LD", "AND", "OR", 1},
        {ElementKind::NormallyClosed, "LDI", "ANI", "ORI", 1},
        {ElementKind::RisingEdge, "LDP", "ANDP", "ORP", 1},
        {ElementKind::FallingEdge, "LDF", "ANDF", "ORF", 1},
        {ElementKind::CompareEqual, "LD=", "AND=", "OR=", 2},
        {ElementKind::CompareGreater, "LD>", "AND>", "OR>", 2},
        {ElementKind::CompareLess, "LD<", "AND<", "OR<", 2},
        {ElementKind::CompareNotEqual, "LD<>", "AND<>", "OR<>", 2},
        {ElementKind::CompareLessEqual, "LD<=", "AND<=", "OR<=", 2},
        {ElementKind::CompareGreaterEqual, "LD>=", "AND>=", "OR>=", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindValue(c.kind));
        const StatementForms* forms = FormsOfKind(c.kind);
        ASSERT_NE(forms, nullptr);
        EXPECT_EQ(forms->load, c.load);
        EXPECT_EQ(forms->andForm, c.andForm);
        EXPECT_EQ(forms->orForm, c.orForm);
        EXPECT_EQ(forms->operands, c.operands);
        // Pointers are compared, not texts: a lookup by load word or by AND word must lead to the
        // same table entry as the lookup by kind.
        EXPECT_EQ(FormsOfLoad(c.load), forms);
        EXPECT_EQ(FormsOfAnd(c.andForm), forms);
        EXPECT_EQ(IsCompareMnemonic(c.load), c.operands == 2);
        EXPECT_EQ(IsCompareMnemonic(c.orForm), c.operands == 2);
    }
    // Kinds that start no condition have no forms, and neither do numbers on either side of the
    // range.
    for (const int kind : {-1, 0, 1, 2, 3, 8, 9, 16, 17}) {
        EXPECT_EQ(FormsOfKind(KindOf(kind)), nullptr) << kind;
    }
    // Each lookup searches its own column, so "AND" is not found as a load word although the table
    // holds it as an AND form.
    EXPECT_EQ(FormsOfLoad("AND"), nullptr);
    // "ORB" starts like "OR=" but has no compare sign, so the first letters alone do not decide.
    EXPECT_FALSE(IsCompareMnemonic("ORB"));
    EXPECT_FALSE(IsCompareMnemonic("OR"));
}

TEST(StatementTableTest, InstructionWordsLeaveOutZeroSetValues) {
    struct Case {
        ElementKind kind;
        bool loadForm;
        std::vector<std::string_view> operands;
        std::vector<std::string_view> words;
    };
    // The load flag chooses between words such as LDI and ANI, but a coil gives OUT either way. A
    // timer keeps its set value, T0 K10, while Y0 with "0" gives just two words. For boxes and
    // output instructions the first operand is the instruction word itself. A wire or an unknown
    // kind gives no words.
    const std::vector<Case> cases = {
        {ElementKind::Inverter, true, {"0", "0", "0", "0"}, {"INV"}},
        {ElementKind::NormallyClosed, false, {"X1", "0", "0", "0"}, {"ANI", "X1"}},
        {ElementKind::CompareGreater, true, {"D0", "K5", "0", "0"}, {"LD>", "D0", "K5"}},
        {ElementKind::Coil, true, {"T0", "K10", "0", "0"}, {"OUT", "T0", "K10"}},
        {ElementKind::Coil, false, {"Y0", "0", "0", "0"}, {"OUT", "Y0"}},
        {ElementKind::OutputInstruction, false, {"SET", "Y1", "0", "0"}, {"SET", "Y1"}},
        {ElementKind::FunctionBox, true, {"MOV", "D0", "D1", "0"}, {"MOV", "D0", "D1"}},
        {ElementKind::FunctionBox, true, {"ADD", "D0", "D1", "D2"}, {"ADD", "D0", "D1", "D2"}},
        {ElementKind::HorizontalLine, true, {"0", "0", "0", "0"}, {}},
        {KindOf(17), true, {"0", "0", "0", "0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindValue(c.kind));
        // Operands are fetched through a callback by index, so the caller need not build a list of
        // them first.
        const InstructionWords line =
            CellInstructionWords(c.kind, c.loadForm, [&c](size_t k) { return c.operands[k]; });
        // Only the first count entries belong to the line, so the comparison stops there.
        EXPECT_EQ(
            std::vector<std::string_view>(line.words.begin(), line.words.begin() + line.count),
            c.words);
    }
}

TEST(CellCodecTest, CellTextNeedsEveryFieldOfTheForm) {
    // This check is stricter than the reads, which give an empty text for a missing operand. It
    // wants a kind from 0 to 16, a link pair of numbers, exactly four operands and a single last
    // item. The refused texts each miss one of these: three operands, no last field, a last field
    // of two items, or a fifth field.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0@0&0@0&0&0&0@0", true},       {"16@3&0@MOV&D000&D001&0@0", true},
        {"17@0&0@X000&0&0&0@0", false},  {"-1@0&0@X000&0&0&0@0", false},
        {"4@a&0@X000&0&0&0@0", false},   {"4@0@X000&0&0&0@0", false},
        {"4@0&0@X000&0&0@0", false},     {"4@0&0@X000&0&0&0", false},
        {"4@0&0@X000&0&0&0@0&0", false}, {"4@0&0@X000&0&0&0@0@0", false},
    };
    for (const auto& [text, isCell] : cases)
        EXPECT_EQ(IsCellText(text), isCell) << text;
}

}  // namespace
}  // namespace vornlet
