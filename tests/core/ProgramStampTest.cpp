// The stamp a controller gives the program it runs: the count of the lines it took and the
// CRC-32 of those lines each ended by LF, the same whether worked out from the lines or from
// the bytes of a Send; and the four input registers that carry it, high word first.
#include <gtest/gtest.h>

#include "core/plc/ModbusMap.h"
#include "core/plc/ProgramStamp.h"

namespace vornlet {
namespace {

// The CRC-32 values are those of Python's zlib.crc32 over the bytes shown.
struct StampCase {
    const char* name;
    std::vector<std::string> lines;
    ProgramStamp stamp;
};

const StampCase kStampCases[] = {
    {"no lines: no program", {}, {0, 0}},
    // " LD X000   \n OUT Y000   \n END    \n"
    {"a listing as the program port cuts it",
     {" LD X000   ", " OUT Y000   ", " END    "},
     {3, 0x608fc59cu}},
    {"one operand changed", {" LD X000   ", " OUT Y001   ", " END    "}, {3, 0xfd8024eau}},
    // " LD X000   \n\n END    \n": a blank line is a line too
    {"a blank line", {" LD X000   ", "", " END    "}, {3, 0xe5c7b00fu}},
    {"one blank line", {""}, {1, 0x32d70693u}},
    {"words without the spaces of a Send", {"END"}, {1, 0x834ab4c6u}},
};

TEST(ProgramStampTest, CountsTheLinesAndTakesTheCrcOfEachEndedByLf) {
    for (const StampCase& c : kStampCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StampOfLines(c.lines), c.stamp);
    }
}

// The editor's side: the wire lines of a Send, CR LF and all, give the stamp the controller
// gives the lines it cuts from them.
TEST(ProgramStampTest, TheLinesOfASendGiveTheStampOfTheLinesTaken) {
    EXPECT_EQ(StampOfSend({" LD X000   \r\n", " OUT Y000   \r\n", " END    \r\n"}),
              (ProgramStamp{3, 0x608fc59cu}));
    EXPECT_EQ(StampOfSend({}), ProgramStamp{});
    // A cell holding a line break is cut there by the controller, and so here too.
    EXPECT_EQ(StampOfSend({" LD X000   \r\n OUT Y000 \n  \r\n", " END    \r\n"}),
              StampOfLines({" LD X000   ", " OUT Y000 ", "  ", " END    "}));
}

TEST(ProgramStampTest, TheControllersStampAgainstTheListing) {
    const ProgramStamp listing{3, 0x608fc59cu};
    EXPECT_EQ(CompareProgram({0, 0}, listing), ProgramRun::None);
    EXPECT_EQ(CompareProgram(listing, listing), ProgramRun::ThisListing);
    EXPECT_EQ(CompareProgram({3, 0xfd8024eau}, listing), ProgramRun::Another);
    EXPECT_EQ(CompareProgram({4, 0x608fc59cu}, listing), ProgramRun::Another);
    EXPECT_STREQ(ProgramRunText(ProgramRun::None), "The controller runs no program");
    EXPECT_STREQ(ProgramRunText(ProgramRun::Another), "The controller runs another program");
    EXPECT_STREQ(ProgramRunText(ProgramRun::ThisListing),
                 "The controller runs this diagram's listing");
}

TEST(ProgramStampTest, TheInputRegistersCarryCountAndCrcHighWordFirst) {
    const ProgramStamp stamp{70000, 0xcbf43926u};
    const std::array<uint16_t, 4> words = ProgramRegisters(stamp);
    EXPECT_EQ(words, (std::array<uint16_t, 4>{0x0001, 0x1170, 0xcbf4, 0x3926}));
    EXPECT_EQ(ProgramOfRegisters({0x0001, 0x1170, 0xcbf4, 0x3926}), stamp);
    EXPECT_EQ(ProgramRegisters({}), (std::array<uint16_t, 4>{}));
    EXPECT_EQ(ProgramOfRegisters({1, 2, 3}), std::nullopt);
    EXPECT_EQ(ProgramOfRegisters({1, 2, 3, 4, 5}), std::nullopt);
}

}  // namespace
}  // namespace vornlet
