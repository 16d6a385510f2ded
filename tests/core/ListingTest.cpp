// The listing's statements held in one text: each reads back as the words of its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/Listing.h"
#include "sheet/SplitText.h"

namespace vornlet {
namespace {

// Lines the compiler writes, kept whole, beside lines that need the full split: runs of
// blanks, blanks at either end, control characters, quotes, a zero.
const std::vector<std::string> kLines = {
    "LD X000",
    "END",
    "LD X\"0",
    "LD \"X",
    "LD\x7F X",
    "LD X000\r\n",
    "LD X000 \t",
    "OUT T000 K10",
    "",
    "   ",
    "LD  X000",
    " LD X000",
    "LD X000 ",
    "\tLD\x01X001",
    "\"a b\" c",
    "LD \"X\"\"0\"",
    "\"open",
    std::string("LD X\0Y", 6),
    "\xB5\xE9 \xFF",
    "CMP K12345678901234567890 D000 M000",
    "a b c d e f g h i j k l m n o p q r s t",
};

TEST(StatementListTest, EveryLineReadsBackAsTheWordsOfItsStatement) {
    StatementList list;
    TextItems words;
    for (const std::string& line : kLines)
        list.AddLine(line, words);
    ASSERT_EQ(list.size(), kLines.size());
    for (size_t n = 0; n < kLines.size(); ++n) {
        const ListedStatement expected = StatementOf(kLines[n]);
        EXPECT_EQ(list[n].Owned(), expected) << "line " << n;
        EXPECT_TRUE(list[n] == expected) << "line " << n;
    }
}

TEST(StatementListTest, HoldsTheStatementsItIsGivenWordForWord) {
    const std::vector<ListedStatement> given = {
        {"LD", {"X000"}}, {"", {}}, {"", {"X001"}}, {"ADD", {"", "D001", ""}}, {"END", {}}};
    const StatementList list(given);
    EXPECT_EQ(list, given);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3].mnemonic, "ADD");
    ASSERT_EQ(list[3].operands.size(), 3u);
    EXPECT_EQ(list[3].operands[0], "");
    EXPECT_EQ(list[3].operands[1], "D001");
    EXPECT_EQ(list[3].operands[2], "");
    std::vector<ListedStatement> read;
    for (const StatementView statement : list)
        read.push_back(statement.Owned());
    EXPECT_EQ(read, given);
}

// The words lie back to back in one text: where one ends is part of the statement.
TEST(StatementListTest, StatementsDifferWhereTheirWordsDo) {
    const StatementList list = {{"LD", {"X000"}}};
    EXPECT_FALSE(list == (StatementList{{"LDX", {"000"}}}));
    EXPECT_FALSE(list == (StatementList{{"LD", {"X000", ""}}}));
    EXPECT_FALSE(list == (StatementList{{"LD", {"X000"}}, {"END", {}}}));
    EXPECT_FALSE(list == (std::vector<ListedStatement>{{"LDX", {"000"}}}));
    EXPECT_FALSE(list == (std::vector<ListedStatement>{{"LD", {"X001"}}}));
    EXPECT_TRUE(list == (std::vector<ListedStatement>{{"LD", {"X000"}}}));
    EXPECT_TRUE(StatementList() == std::vector<ListedStatement>());
}

TEST(StatementListTest, TextLinesJoinTheWordsBySingleBlanks) {
    Listing listing;
    TextItems words;
    listing.statements.AddLine("OUT  T000 K10", words);
    listing.statements.Add({"", {"X000"}});
    listing.statements.Add("END");
    EXPECT_EQ(ListingTextLines(listing),
              (std::vector<std::string>{"OUT T000 K10", " X000", "END"}));
}

}  // namespace
}  // namespace vornlet
