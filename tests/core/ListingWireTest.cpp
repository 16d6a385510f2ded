// The wire lines of a listing and the sentence that reports a Send.
#include <gtest/gtest.h>

#include "core/compiler/ListingGrid.h"
#include "core/transfer/ListingWire.h"
#include "core/transfer/SendResult.h"

namespace vornlet {
namespace {

// Checks the lines built from grid rows for sending and the sentence that tells how a Send ended.
// The grid tests fill cells by hand, without a compiled listing, and compare exact bytes. The
// sentence tests run one parameterized body over a table of SendResult values.
TEST(ListingLinesTest, TakesRowsOneToBelowTheCount) {
    ListingGrid grid;
    grid.SetRowCount(4);
    grid.SetCell(1, 1, "LD");
    grid.SetCell(1, 2, "END");
    grid.SetCell(1, 3, "beyond the listing");
    // The count includes the header, so 3 takes rows 1 and 2 and leaves row 3 out. Counts of 1 and
    // 0 leave no row to send.
    EXPECT_EQ(ListingLines(grid, 3), (std::vector<std::string>{" LD    \r\n", " END    \r\n"}));
    EXPECT_TRUE(ListingLines(grid, 1).empty());
    EXPECT_TRUE(ListingLines(grid, 0).empty());
}

TEST(ListingLinesTest, SendsCellBytesUnchanged) {
    ListingGrid grid;
    grid.SetCell(0, 1, "7");
    grid.SetCell(1, 1, "\xB5\x01");
    grid.SetCell(5, 1, "a b");
    // The number 7 is not sent, a blank inside a cell is kept, and the three empty cells between
    // add one blank each.
    EXPECT_EQ(ListingLine(grid, 1), " \xB5\x01    a b\r\n");
}

struct ResultCase {
    const char* name;
    SendResult result;
    std::string text;
    // Makes googletest show the case name in its messages instead of dumping the struct's bytes.
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class SendResultTextTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(SendResultTextTest, TellsWhatHappened) {
    EXPECT_EQ(SendResultText(GetParam().result), GetParam().text);
    // A colon appears only before an error text, so its absence stands for a complete Send. This
    // holds while no host in the table contains a colon itself.
    EXPECT_EQ(GetParam().result.Complete(), GetParam().text.find(':') == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SendResultTextTest,
    ::testing::Values(
        ResultCase{"EveryLine",
                   {"127.0.0.1", "5001", true, 3, 3, ""},
                   "3 lines sent to 127.0.0.1 port 5001"},
        ResultCase{"OneLine", {"plc", "5001", true, 1, 1, ""}, "1 line sent to plc port 5001"},
        ResultCase{"NoListing",
                   {"127.0.0.1", "5001", true, 0, 0, ""},
                   "0 lines sent to 127.0.0.1 port 5001"},
        ResultCase{"NoConnection",
                   {"127.0.0.1", "5001", false, 3, 0, "Connection refused"},
                   "Nothing sent to 127.0.0.1 port 5001: Connection refused"},
        ResultCase{"CutShort",
                   {"127.0.0.1", "40000", true, 40, 12, "The remote host closed the connection"},
                   "12 of 40 lines sent to 127.0.0.1 port 40000: The remote host closed the "
                   "connection"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet
