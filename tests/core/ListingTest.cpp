// Compiled statements and their printers: every line the compiler writes reads into a typed
// statement that prints back as that line, byte for byte, in the grid's cells, the instruction
// line and the wire line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compiler/Listing.h"
#include "core/compiler/ListingGrid.h"
#include "core/transfer/ListingWire.h"

namespace vornlet {
namespace {

// Checks that a statement line survives being read and printed, whichever printer is used. Lines
// go through ReadStatementLine into CompiledStatement values, which are printed as text, as single
// words, as grid cells and as wire lines, and compared with the table kForms. That table drives
// both the test of single statements and the test of a whole grid, so a form added there is
// covered by both. The remaining tests cover lines that must be refused, equality, and lists that
// share their store.
CompiledStatement Read(const std::string& line) {
    CompiledStatement statement;
    EXPECT_TRUE(ReadStatementLine(line, statement)) << line;
    return statement;
}

// On the wire a line is five fields, the mnemonic and four operands, each with a blank before it,
// then CR LF. Unused operands still give their blank, so ANB is followed by four blanks and LD
// X000 by three.
struct Printed {
    std::string line;  // as the compiler writes it
    std::string wire;  // as Send puts it on the wire
};

// One line of every form, with constants written as the cells may hold them.
const std::vector<Printed> kForms = {
    {"LD X000", " LD X000   \r\n"},
    {"LDI Y255", " LDI Y255   \r\n"},
    {"LDP M010", " LDP M010   \r\n"},
    {"LDF S007", " LDF S007   \r\n"},
    {"AND T001", " AND T001   \r\n"},
    {"ANI C002", " ANI C002   \r\n"},
    {"ANDP X003", " ANDP X003   \r\n"},
    {"ANDF X004", " ANDF X004   \r\n"},
    {"OR X005", " OR X005   \r\n"},
    {"ORI X006", " ORI X006   \r\n"},
    {"ORP X007", " ORP X007   \r\n"},
    {"ORF X010", " ORF X010   \r\n"},
    {"LD= D000 K1", " LD= D000 K1  \r\n"},
    {"LD> D000 K5", " LD> D000 K5  \r\n"},
    {"LD< T000 C001", " LD< T000 C001  \r\n"},
    {"LD<> D001 K-3", " LD<> D001 K-3  \r\n"},
    {"LD>= D002 K32767", " LD>= D002 K32767  \r\n"},
    {"LD<= D003 K-32768", " LD<= D003 K-32768  \r\n"},
    {"AND= D000 K0", " AND= D000 K0  \r\n"},
    {"AND> D000 K5", " AND> D000 K5  \r\n"},
    {"AND< D000 K5", " AND< D000 K5  \r\n"},
    {"AND<> D000 K5", " AND<> D000 K5  \r\n"},
    {"AND>= D001 K7", " AND>= D001 K7  \r\n"},
    {"AND<= D001 K7", " AND<= D001 K7  \r\n"},
    {"OR= D000 K1", " OR= D000 K1  \r\n"},
    {"OR> D001 K2", " OR> D001 K2  \r\n"},
    {"OR< D001 K2", " OR< D001 K2  \r\n"},
    {"OR<> D001 K2", " OR<> D001 K2  \r\n"},
    {"OR>= D001 K2", " OR>= D001 K2  \r\n"},
    {"OR<= D001 K3", " OR<= D001 K3  \r\n"},
    {"ANB", " ANB    \r\n"},
    {"ORB", " ORB    \r\n"},
    {"MPS", " MPS    \r\n"},
    {"MRD", " MRD    \r\n"},
    {"MPP", " MPP    \r\n"},
    {"INV", " INV    \r\n"},
    {"OUT Y000", " OUT Y000   \r\n"},
    {"OUT T000 K50", " OUT T000 K50  \r\n"},
    {"OUT C010 D005", " OUT C010 D005  \r\n"},
    {"SET Y001", " SET Y001   \r\n"},
    {"RST D000", " RST D000   \r\n"},
    {"PLS M000", " PLS M000   \r\n"},
    {"PLF Y002", " PLF Y002   \r\n"},
    {"INC D010", " INC D010   \r\n"},
    {"DEC D011", " DEC D011   \r\n"},
    {"MC N0", " MC N0   \r\n"},
    {"MCR N7", " MCR N7   \r\n"},
    {"MOV D000 D001", " MOV D000 D001  \r\n"},
    {"MOV K100 D001", " MOV K100 D001  \r\n"},
    {"ADD D000 D001 D002", " ADD D000 D001 D002 \r\n"},
    {"SUB K1 D001 D002", " SUB K1 D001 D002 \r\n"},
    {"MUL D000 K-2 D002", " MUL D000 K-2 D002 \r\n"},
    {"DIV D000 T001 D002", " DIV D000 T001 D002 \r\n"},
    {"WAND D000 D001 D002", " WAND D000 D001 D002 \r\n"},
    {"WOR D000 D001 D002", " WOR D000 D001 D002 \r\n"},
    {"WXOR D000 D001 D002", " WXOR D000 D001 D002 \r\n"},
    {"CMP D000 K10 M000", " CMP D000 K10 M000 \r\n"},
    {"ROR D000 K1", " ROR D000 K1  \r\n"},
    {"ROL D000 K1", " ROL D000 K1  \r\n"},
    {"SHR D000 K1", " SHR D000 K1  \r\n"},
    {"SHL D000 K1", " SHL D000 K1  \r\n"},
    {"END", " END    \r\n"},
    // Constants keep the digits and the sign the cell gave them.
    {"OUT T000 K007", " OUT T000 K007  \r\n"},
    {"LD= D000 K-0", " LD= D000 K-0  \r\n"},
    {"LD= D000 K-007", " LD= D000 K-007  \r\n"},
    {"MOV K00 D000", " MOV K00 D000  \r\n"},
    {"MOV K-32768 D000", " MOV K-32768 D000  \r\n"},
    {"MOV K0000000000000000000001 D000", " MOV K0000000000000000000001 D000  \r\n"},
};

// Splits at each single blank without merging runs, so a doubled blank would give an empty word
// and a line with no blank gives one word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t blank = line.find(' ', start);
        // For the last word blank is npos, and npos - start is at least the length left, so substr
        // takes everything to the end.
        words.push_back(line.substr(start, blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    return words;
}

TEST(CompiledStatementTest, EveryFormPrintsAsTheLineItWasReadFrom) {
    for (const Printed& form : kForms) {
        const CompiledStatement statement = Read(form.line);
        EXPECT_EQ(StatementText(statement), form.line);
        EXPECT_EQ(WireLine(statement), form.wire) << form.line;
        const std::vector<std::string> words = Words(form.line);
        EXPECT_EQ(StatementMnemonic(statement), words[0]);
        // count holds the operands without the mnemonic: OUT T000 K50 has three words and a count
        // of 2. A mismatch ends the test here, since the operand checks below would only repeat
        // it.
        ASSERT_EQ(statement.count + 1u, words.size()) << form.line;
        // Goes through all four operand places, so those past the statement's count must print as
        // empty text.
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(StatementOperand(statement, k), k + 1 < words.size() ? words[k + 1] : "")
                << form.line << " operand " << k;
        }
    }
}

// The grid shows a statement's printed words in its cells, and a row nobody typed into goes
// on the wire as WireLine prints it, as the cells would give it.
TEST(CompiledStatementTest, TheGridAndTheWireShowThePrintedWords) {
    StatementList statements;
    for (const Printed& form : kForms)
        statements.Add(Read(form.line));
    ListingGrid grid;
    grid.WriteListing(statements);
    // The extra row is the header. The check stops the test because the loop below reads one row
    // for each form.
    ASSERT_EQ(grid.RowCount(), static_cast<int>(kForms.size()) + 1);
    for (size_t n = 0; n < kForms.size(); ++n) {
        const int row = static_cast<int>(n) + 1;
        const std::vector<std::string> words = Words(kForms[n].line);
        EXPECT_EQ(grid.Cell(0, row), std::to_string(n));
        std::string cells;
        for (int col = 1; col < ListingGrid::kColumnCount; ++col) {
            const size_t w = static_cast<size_t>(col) - 1;
            EXPECT_EQ(grid.Cell(col, row), w < words.size() ? words[w] : "") << kForms[n].line;
            // Rebuilds the wire line from the visible cells. Column 0, the statement number, is
            // left out because it is not sent, and empty cells still add their blank.
            cells += ' ' + grid.Cell(col, row);
        }
        // The first check ties the line to the cells shown, the second to the fixed text in
        // kForms, so an error common to cells and line is still caught.
        EXPECT_EQ(ListingLine(grid, row), cells + "\r\n");
        EXPECT_EQ(ListingLine(grid, row), kForms[n].wire);
    }
    // The last form is a constant with a long run of leading zeros, which must come through as
    // written and not shortened to K1.
    EXPECT_EQ(ListingTextLines(statements).back(), "MOV K0000000000000000000001 D000");
}

TEST(CompiledStatementTest, LinesThatAreNoStatementOfTheControllerAreNotRead) {
    // The refused lines include short or out-of-range devices (X0, X256, N8), a constant one above
    // 32767, missing or surplus operands, an unknown mnemonic, and a quoted operand. The ADD line
    // with four operands is refused here although WriteListingLines accepts it, as the grid only
    // needs its words to fit the columns.
    for (const std::string line :
         {"", "   ", "LD", "LD X0", "LD X256", "LDX000", "FOO X000", "ANB X000", "LD X000 X001",
          "OUT", "OUT T000 K1 K2", "MC N8", "LD= D000", "K5", "ADD D000 D001 D002 D003",
          "LD= D000 K32768", "LD \"X000\""}) {
        CompiledStatement statement;
        EXPECT_FALSE(ReadStatementLine(line, statement)) << line;
    }
}

TEST(CompiledStatementTest, StatementsDifferInTheirSpellingAndTheirCell) {
    const CompiledStatement plain = Read("MOV K7 D000");
    EXPECT_EQ(plain, Read("MOV K7 D000"));
    // K7 and K007 are the same number but print differently, so they must not compare equal; the
    // same holds for K0 and K-0 below.
    EXPECT_FALSE(plain == Read("MOV K007 D000"));
    EXPECT_FALSE(Read("LD= D000 K0") == Read("LD= D000 K-0"));
    EXPECT_FALSE(Read("LD= D000 K5") == Read("LD> D000 K5"));
    CompiledStatement placed = plain;
    // Only source differs from plain here, so equality has to take it into account as well as the
    // printed words.
    placed.source = {0, 3, 11};
    EXPECT_FALSE(plain == placed);
}

// Copies share one store until one is added to; the other stays as it was.
TEST(CompiledStatementTest, AListCopiedAndAddedToLeavesTheCopyAsItWas) {
    StatementList first = {Read("LD X000"), Read("OUT Y000")};
    const StatementList copy = first;
    // The list is added to after copy was taken, so this Add must not reach the store that copy
    // still uses: copy keeps two lines while first has three.
    first.Add(BareStatement(Op::End));
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(ListingTextLines(copy), (std::vector<std::string>{"LD X000", "OUT Y000"}));
    EXPECT_EQ(ListingTextLines(first), (std::vector<std::string>{"LD X000", "OUT Y000", "END"}));
    EXPECT_TRUE(StatementList() == StatementList());
    EXPECT_FALSE(first == copy);
}

}  // namespace
}  // namespace vornlet
