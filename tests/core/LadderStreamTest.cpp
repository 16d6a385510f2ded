// The ladder-file stream layout: compressing, inflating, and every kind of damaged stream.
#include <gtest/gtest.h>

#include <climits>

#include "ZlibStreams.h"
#include "core/base/Errors.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {
namespace {

// Checks the way from sheet lines to ladder-file bytes and back. A stream is a four-byte
// little-endian length followed by a zlib stream, and an empty text stays an empty stream.
// CompressLadderStream and DecompressLadderStream rewrite the string they are given, so the tests
// keep the original beside it, and a failed call must leave that string as it was. After
// inflating, SplitLines cuts the text into rows, and SheetText joins rows into text again.
const std::string kStartText = EmptyRowText() + "\r\n";

TEST(CompressLadderStreamTest, StartSheetGivesLength193AndALevelNineStream) {
    std::string stream = kStartText;
    CompressLadderStream(stream);
    ASSERT_GT(stream.size(), 6u);
    // 0xC1 is 193, the 191 characters of the empty row plus CR LF, and 78 DA is the zlib header
    // for level nine. The size 6 is given because the expected bytes contain zeros.
    EXPECT_EQ(stream.substr(0, 6), std::string("\xC1\x00\x00\x00\x78\xDA", 6));
    EXPECT_EQ(Uncompress(stream.substr(4), 193), kStartText);
    EXPECT_EQ(LadderFileBytes({EmptyRowText()}), stream);
}

TEST(CompressLadderStreamTest, EmptyStaysEmptyBothWays) {
    std::string stream;
    CompressLadderStream(stream);
    EXPECT_EQ(stream, "");
    // No bytes at all is a valid stream, while one to three bytes are a cut length field and fail.
    DecompressLadderStream(stream);
    EXPECT_EQ(stream, "");
    EXPECT_EQ(LadderFileBytes({}), "");
}

TEST(CompressLadderStreamTest, RoundTripKeepsEveryByte) {
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += static_cast<char>(i);
    // Doubling gives 512 bytes with a repeat 256 bytes back, so deflate has matches to encode
    // besides single bytes.
    text += text;
    std::string stream = text;
    CompressLadderStream(stream);
    DecompressLadderStream(stream);
    EXPECT_EQ(stream, text);
}

struct InflateCase {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const InflateCase& c, std::ostream* os) {
    *os << c.name;
}

class InflateTest : public ::testing::TestWithParam<InflateCase> {};

TEST_P(InflateTest, YieldsTheText) {
    std::string stream = GetParam().bytes;
    DecompressLadderStream(stream);
    EXPECT_EQ(stream, GetParam().text);
}

// The stated length is an upper bound, not a promise. The eight bytes "ab\r\ncd\r\n" with length 5
// give "ab\r\nc", and "ab\r\n" with length 400 gives its four bytes. Reading stops once the wanted
// bytes are out, so the missing four checksum bytes of the last case go unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Streams, InflateTest,
    ::testing::Values(
        InflateCase{"ExactLength", LadderBytes("ab\r\ncd\r\n"), "ab\r\ncd\r\n"},
        InflateCase{"ShorterLengthDropsTheRest", LadderBytes("ab\r\ncd\r\n", 5), "ab\r\nc"},
        InflateCase{"LongerLengthGivesJustTheStreamsBytes", LadderBytes("ab\r\n", 400), "ab\r\n"},
        InflateCase{"HugeLengthInATwentyByteFile", LadderBytes("hello", 2000000000) + "abc",
                    "hello"},
        InflateCase{"LengthZeroReadsNothing", LittleEndian(0) + "junk", ""},
        InflateCase{"JunkAfterTheStreamIsNotRead", LadderBytes("xyz") + "junk", "xyz"},
        InflateCase{"OtherLevelsAreStreamsToo", LittleEndian(3) + ZlibStream("xyz", 1), "xyz"},
        InflateCase{"CutAfterTheWantedBytesIsNotSeen",
                    LadderBytes("abc", 3).substr(0, LadderBytes("abc").size() - 4), "abc"}),
    [](const auto& info) { return info.param.name; });

struct DamageCase {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStreamTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStreamTest, FailsWithTheStatedErrorAndKeepsTheStream) {
    std::string stream = GetParam().bytes;
    try {
        DecompressLadderStream(stream);
        FAIL() << "no error";
    } catch (const VornletError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // The caller's bytes must survive the failure, even where part of the stream had already been
    // inflated.
    EXPECT_EQ(stream, GetParam().bytes);
}

// The distinct tail is encoded last, so half of the stream cannot yield the whole text.
const std::string kFullStream = LadderBytes(std::string(5000, 'x') + "tail\r\n");

// Fewer than four bytes fail while reading the length, all the other cases while inflating.
// BadChecksum states 40 for three bytes so that inflating runs on into the checksum; with 3 it
// would stop before it. 0xFFFFFFFF reads as -1 in a signed 32-bit length and fails although the
// zlib stream behind it is whole.
INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedStreamTest,
    ::testing::Values(
        DamageCase{"OneByte", "\x01", "Stream read error"},
        DamageCase{"TwoBytes", std::string("\xC1\x00", 2), "Stream read error"},
        DamageCase{"ThreeBytes", std::string("\xC1\x00\x00", 3), "Stream read error"},
        DamageCase{"LengthOnly", LittleEndian(10), "error"},
        DamageCase{"NotAZlibStream", LittleEndian(10) + "plain text, not zlib", "error"},
        DamageCase{"BadChecksum",
                   LadderBytes("abc", 40).substr(0, LadderBytes("abc").size() - 1) + "\x01",
                   "error"},
        DamageCase{"TruncatedStream", kFullStream.substr(0, kFullStream.size() / 2), "error"},
        DamageCase{"HugeLengthWithJunk", LittleEndian(2000000000) + "0123456789abcdef", "error"},
        DamageCase{"NegativeLength", LadderBytes("abc", 0xFFFFFFFF), "error"},
        DamageCase{"MostNegativeLength", LadderBytes("abc", 0x80000000), "error"}),
    [](const auto& info) { return info.param.name; });

// A zlib stream of `size` zero bytes, made a piece at a time so the test never holds them.
std::string ZeroStream(size_t size) {
    // Zeroed allocator fields make zlib use its own default allocation.
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, 1), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    size_t left = size;
    int flush = Z_NO_FLUSH;
    // A completely filled buffer may mean that deflate holds more output, so the loop ends only
    // when the finish was requested and room was left over.
    do {
        // New input is taken once the last piece is used up, and not after Z_FINISH, because zlib
        // wants that flush value repeated until the stream ends.
        if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
            // For 2.5 MiB the pieces are 1, 1 and 0.5 MiB. The last one brings left to 0 and sets
            // Z_FINISH in the same pass.
            const size_t piece = std::min(left, zeros.size());
            // next_in may be declared without const, but deflate does not write to its input.
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
            zs.avail_in = static_cast<uInt>(piece);
            left -= piece;
            if (left == 0)
                flush = Z_FINISH;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        deflate(&zs, flush);
        // avail_out counts the unused bytes, so the difference is what this call produced.
        out.append(buffer, sizeof buffer - zs.avail_out);
    } while (!(flush == Z_FINISH && zs.avail_out != 0));
    deflateEnd(&zs);
    return out;
}

TEST(SizeLimitTest, StreamBeyondTheLimitFailsAndOneAtTheLimitLoads) {
    // The largest positive length is stated, so the inflated size is what meets the limit: one
    // byte above fails, exactly at it loads.
    const std::string over = LittleEndian(INT32_MAX) + ZeroStream(MaxLadderTextSize + 1);
    std::string stream = over;
    EXPECT_THROW(DecompressLadderStream(stream), ZlibError);
    EXPECT_EQ(stream, over);

    stream = LittleEndian(INT32_MAX) + ZeroStream(MaxLadderTextSize);
    DecompressLadderStream(stream);
    EXPECT_EQ(stream.size(), MaxLadderTextSize);
}

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, CutsLikeTheOpenFlow) {
    EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
}

// CR LF is one break but LF CR is two, so "a\n\rb" has an empty line in the middle. A break closes
// a line and opens none, hence "\n" is a single empty line and a final break adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}},
                      LinesCase{"FinalBreakGivesNoEmptyLine", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
                      LinesCase{"EveryKindOfBreak", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                      LinesCase{"LineFeedThenReturnIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"EmptyLinesStay", "\r\n\r\na\n", {"", "", "a"}},
                      LinesCase{"OnlyABreak", "\n", {""}},
                      LinesCase{
                          "ZeroByteEndsTheText", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
                      LinesCase{"BlanksAreKept", " a \t\r\n", {" a \t"}}),
    [](const auto& info) { return info.param.name; });

// A long text is read in pieces: lines that cross from one piece into the next, breaks of
// every kind and a zero byte far into the text come out as in a short one.
TEST(LongTextLinesTest, CutAsInShortOnes) {
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        const size_t length = static_cast<size_t>(i % 37 + 1) + (i % 500 == 7 ? 40000 : 0);
        lines.emplace_back(length, static_cast<char>('a' + i % 26));
        text += lines.back() + breaks[i % 3];
    }
    EXPECT_EQ(SplitLines(text), lines);
    // The zero comes right after a break, so it must add no empty line, and "after" must vanish.
    EXPECT_EQ(SplitLines(text + std::string(1, '\0') + "after\r\n"), lines);
    lines.push_back("end without a break");
    EXPECT_EQ(SplitLines(text + lines.back()), lines);
}

TEST(SheetTextTest, EveryRowEndsWithCarriageReturnLineFeed) {
    // An empty row still gets its CR LF, so it survives SplitLines, while a sheet without rows
    // gives no text at all.
    EXPECT_EQ(SheetText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(SheetText({}), "");
}

}  // namespace
}  // namespace vornlet
