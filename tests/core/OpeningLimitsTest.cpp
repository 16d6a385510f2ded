// Opening is bounded by what is opened: a few bytes of line breaks cannot cost gigabytes, a
// sheet beyond the line limit is refused before its lines are made, and running out of
// memory, while opening or while compiling, ends with a message and exit status 2 instead of
// an abort.
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <stdexcept>

#include "SheetBuilder.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "ZlibStreams.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for itself and reports a failed
// allocation itself instead of letting it throw.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A ladder file whose text is `text` repeated to `size` bytes, compressed piece by piece so
// that the test never holds the whole text.
std::string RepeatedTextFile(const std::string& text, size_t size) {
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::string piece;
    while (piece.size() < (1u << 20))
        piece += text;
    piece.resize((1u << 20) / text.size() * text.size());
    std::string out = LittleEndian(static_cast<uint32_t>(size));
    char buffer[1 << 16];
    for (size_t done = 0; done < size || zs.avail_in > 0;) {
        const size_t take = std::min(piece.size(), size - done);
        zs.next_in = reinterpret_cast<Bytef*>(piece.data());
        zs.avail_in = static_cast<uInt>(take);
        done += take;
        const int flush = done == size ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof buffer;
            result = deflate(&zs, flush);
            out.append(buffer, sizeof buffer - zs.avail_out);
        } while (zs.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }
    deflateEnd(&zs);
    return out;
}

constexpr long kMiB = 1024;  // in KiB, as the peak resident set is counted

// 128 million empty lines in a file of a quarter of a megabyte: refused before they are made,
// within three times the text and a constant, and without an abort under an address-space
// limit.
TEST(OpeningLimitsTest, LineBreakBombIsRefusedWithinBounds) {
    TempFolder folder;
    const size_t textSize = MaxLadderTextSize - 2;
    WriteBytes(folder / "bomb.txt", RepeatedTextFile("\r\n", textSize));
    VornletcStart start;
    if (!kSanitized)
        start.addressSpace = rlim_t{1536} << 20;
    for (const char* command : {"compile", "check"}) {
        const VornletcRun run = RunVornletc(folder, {command, folder / "bomb.txt"}, start);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, "vornletc: " + folder / "bomb.txt" + ": Cannot open file " +
                               folder / "bomb.txt" + ": more than 1000000 lines\n")
            << command;
        EXPECT_LE(run.peakKiB, 3 * static_cast<long>(textSize / 1024) + 128 * kMiB) << command;
    }
}

// A real program is far below the line limit; the limit itself still opens.
TEST(OpeningLimitsTest, RowsOfExactlyTheLineLimitPackAndOneMoreAreRefused) {
    TempFolder folder;
    WriteBytes(folder / "rows", std::string(MaxSheetLines, '\n'));
    const VornletcRun atLimit = RunVornletc(folder, {"pack", folder / "rows", folder / "out.txt"});
    EXPECT_EQ(atLimit.status, 0) << atLimit.err;
    std::string text;
    for (size_t i = 0; i < MaxSheetLines; ++i)
        text += "\r\n";
    EXPECT_EQ(ReadBytes(folder / "out.txt"), LadderBytes(text));

    WriteBytes(folder / "rows", std::string(MaxSheetLines + 1, '\n'));
    const VornletcRun beyond = RunVornletc(folder, {"pack", folder / "rows", folder / "out.txt"});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.err,
              "vornletc: Cannot open file " + folder / "rows" + ": more than 1000000 lines\n");
    EXPECT_EQ(ReadBytes(folder / "out.txt"), LadderBytes(text));
}

TEST(OpeningLimitsTest, RunningOutOfMemoryWhileOpeningIsExitTwoWithAMessage) {
    if (kSanitized)
        GTEST_SKIP() << "AddressSanitizer turns a failed allocation into its own report";
    TempFolder folder;
    WriteBytes(folder / "big.txt", RepeatedTextFile(std::string(998, 'a') + "\r\n", 200 << 20));
    VornletcStart start;
    start.addressSpace = rlim_t{256} << 20;
    const VornletcRun run = RunVornletc(folder, {"compile", folder / "big.txt"}, start);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vornletc: " + folder / "big.txt" + ": Out of memory\n");
}

// Out of memory is one status wherever it happens, so a compile that runs out is 2 as opening
// is, not 1 as a refused rung.
TEST(OpeningLimitsTest, RunningOutOfMemoryWhileCompilingIsExitTwoWithTheErrorBoxMessage) {
    if (kSanitized)
        GTEST_SKIP() << "AddressSanitizer turns a failed allocation into its own report";
    TempFolder folder;
    // Many rungs and the last one refused: the compile allocates all along, and after it only
    // the refusal's message is made.
    std::vector<std::string> rows(30000, "X000 ~~ (Y000)");
    rows.push_back("X000 .. (Y000)");
    WriteBytes(folder / "rows", SheetText(testing::BuildRows(rows)));
    // Between the address space that starting and opening need and the one the whole compile
    // needs, the compile itself runs out. Both change with the code, so the test halves the
    // interval until a limit falls in between.
    rlim_t low = rlim_t{16} << 20;
    rlim_t high = rlim_t{2} << 30;
    std::optional<VornletcRun> compileOutOfMemory;
    while (!compileOutOfMemory && high - low > (rlim_t{64} << 10)) {
        VornletcStart start;
        start.addressSpace = low + (high - low) / 2;
        const VornletcRun run = RunVornletc(folder, {"compile", "--rows", folder / "rows"}, start);
        if (run.err.starts_with("Rung at lines 30000 to 30001 cannot be written"))
            high = start.addressSpace;
        else if (run.err == "Not enough memory to compile the sheet\n" ||
                 run.err == "Out of memory\n")
            compileOutOfMemory = run;
        else
            low = start.addressSpace;  // starting or opening ran out first
    }
    ASSERT_TRUE(compileOutOfMemory) << "no limit between opening and compiling";
    EXPECT_EQ(compileOutOfMemory->status, 2);
    EXPECT_EQ(compileOutOfMemory->out, "");
}

}  // namespace
}  // namespace vornlet
