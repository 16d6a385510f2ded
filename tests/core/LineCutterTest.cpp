// Cutting lines out of a text that grows: wherever the text so far ends, the lines are those
// of the whole text, and no byte but CR, LF and zero ends a line.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/sheet/LadderFile.h"
#include "core/text/LineCutter.h"

namespace vornlet {
namespace {

// Checks that lines come out the same whether a text is cut in one go or while it grows.
// SplitLines takes the whole text; a LineCutter is called several times, each time with the text
// from its very start, and keeps its finished lines between the calls. The flag of Cut is true in
// the last call alone and says that nothing follows. Lines() then gives the result, and TooMany()
// tells whether the limit given to the constructor was passed.
struct GrowingCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const GrowingCase& c, std::ostream* os) {
    *os << c.name;
}

class GrowingTextTest : public ::testing::TestWithParam<GrowingCase> {};

TEST_P(GrowingTextTest, GivesTheLinesOfTheWholeTextWhereverItWasCut) {
    const std::string& text = GetParam().text;
    EXPECT_EQ(SplitLines(text), GetParam().lines);
    for (size_t first = 0; first <= text.size(); ++first) {
        // Starting at first includes handing over the same prefix twice, which must add nothing.
        // The 12 bytes of the first case give 13 * 14 / 2 = 91 pairs of cuts.
        for (size_t second = first; second <= text.size(); ++second) {
            LineCutter cutter(SIZE_MAX);
            cutter.Cut(std::string_view(text).substr(0, first), false);
            // A prefix may end between CR and LF. The cutter cannot know yet whether an LF
            // follows, and the pair must still count as one break.
            cutter.Cut(std::string_view(text).substr(0, second), false);
            // The true flag releases a last line that has no break, such as "gh".
            cutter.Cut(text, true);
            EXPECT_EQ(cutter.Lines(), GetParam().lines) << first << " " << second;
            EXPECT_FALSE(cutter.TooMany());
        }
    }
}

// 0x8d, 0x8a and 0x80 are CR, LF and zero with the top bit set, and 0x0b, 0x0c and 0x0e are
// neighbours of LF and CR, so a scan that masks or compares loosely fails here.
INSTANTIATE_TEST_SUITE_P(
    Texts, GrowingTextTest,
    ::testing::Values(
        GrowingCase{"EveryKindOfBreak", "ab\rcd\nef\r\ngh", {"ab", "cd", "ef", "gh"}},
        GrowingCase{"ReturnAtTheEnd", "abcdefghij\r", {"abcdefghij"}},
        GrowingCase{"ReturnThenZero", std::string("abc\r\0d", 6), {"abc"}},
        GrowingCase{"LineFeedThenReturn", "0123456789\n\r\r\n", {"0123456789", "", ""}},
        GrowingCase{
            "ZeroInTheMiddleOfAWord", std::string("abcdefghijk\0mno\r\n", 17), {"abcdefghijk"}},
        GrowingCase{"OtherControlsStay",
                    "a\tb\x0b\x0c\x01\x0e\x1f c\r\nd",
                    {"a\tb\x0b\x0c\x01\x0e\x1f c", "d"}},
        GrowingCase{"HighBytesAreNoBreaks",
                    "\x8d\x8a\x80\xff\x8dxyz\x8a\r\n",
                    {"\x8d\x8a\x80\xff\x8dxyz\x8a"}},
        GrowingCase{
            "LongLinesAcrossWords",
            std::string(23, 'a') + "\r\n" + std::string(17, 'b') + "\n" + std::string(9, 'c'),
            {std::string(23, 'a'), std::string(17, 'b'), std::string(9, 'c')}}),
    [](const auto& info) { return info.param.name; });

// Every byte value at every place of an eight-byte word: only CR, LF and zero end the line.
TEST(LineEndScanTest, OnlyReturnLineFeedAndZeroEndALine) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        // Places 0 to 16 cover two whole eight-byte words and the first byte of a third.
        for (size_t at = 0; at < 17; ++at) {
            const std::string before(at, 'x');
            const std::string text = before + byte + "yy\n";
            std::vector<std::string> lines;
            // The byte after is 'y', so a CR here stands alone and is a full break.
            if (value == '\r' || value == '\n') {
                lines = {before, "yy"};
            } else if (value == 0) {
                // A zero in first place leaves an empty text, which has no line, not one empty
                // line.
                if (at > 0)
                    lines = {before};
            } else {
                lines = {text.substr(0, text.size() - 1)};
            }
            EXPECT_EQ(SplitLines(text), lines) << value << " at " << at;
        }
    }
}

struct LimitCase {
    const char* name;
    std::string text;
    bool tooMany;
    std::vector<std::string> lines;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class LineLimitTest : public ::testing::TestWithParam<LimitCase> {};

// No line beyond the limit is made, also when the text is handed over in pieces.
TEST_P(LineLimitTest, StopsAtTheLineBeyondTheLimit) {
    const std::string& text = GetParam().text;
    // The result must not depend on the cut, also where the first piece already reaches the limit.
    for (size_t first = 0; first <= text.size(); ++first) {
        LineCutter cutter(2);
        cutter.Cut(std::string_view(text).substr(0, first), false);
        cutter.Cut(text, true);
        EXPECT_EQ(cutter.TooMany(), GetParam().tooMany) << first;
        EXPECT_EQ(cutter.Lines(), GetParam().lines) << first;
    }
}

// The limit of 2 is passed by the start of a third line, even an empty one. A zero after the
// second break ends the text, so the "c" behind it does not count.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineLimitTest,
    ::testing::Values(LimitCase{"AtTheLimit", "a\nb\n", false, {"a", "b"}},
                      LimitCase{"OneLineMore", "a\nb\nc", true, {"a", "b"}},
                      LimitCase{"OneEmptyLineMore", "a\nb\n\n", true, {"a", "b"}},
                      LimitCase{
                          "ZeroAfterTheLimit", std::string("a\nb\n\0c\n", 7), false, {"a", "b"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vornlet
