// vornletc dump and pack, run as the real program: standard output bytes, standard error and
// exit status.
#include <gtest/gtest.h>

#include "SheetBuilder.h"
#include "SheetTestRows.h"
#include "TempFolder.h"
#include "VornletcProcess.h"
#include "ZlibStreams.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// Runs the real vornletc for dump, pack and failing commands, and compares exit status, both
// output streams and the files left behind. The fixture gives each test its own TempFolder, where
// the test writes its input before it calls RunVornletc. Expected ladder files come from
// LadderBytes, which uses plain zlib calls, or from the core's LadderFileBytes. Failures are
// driven by a table: InFolder puts the folder's path into the arguments and message of a
// BadInputCase, and BadInputTest checks that the folder is as it was.
class VornletcTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(VornletcTest, DumpWritesTheStoredTextByteForByte) {
    // Bytes no sheet row would hold, to show that nothing is cut, checked or converted.
    std::string text = EmptyRowText() + "\r\n" + RowWith({{0, "4@0&0@X000&0&0&0@0"}}) + "\r\n";
    // The literal has 13 characters, so the count of 14 takes in its closing zero byte. The stored
    // text therefore ends in a zero byte, which dump has to write as well.
    text += std::string("odd\rrow\n\xff\x01 \r\n", 14);
    WriteBytes(folder / "prog.txt", LadderBytes(text));
    const VornletcRun run = RunVornletc(folder, {"dump", folder / "prog.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, text);
    EXPECT_EQ(run.err, "");
}

TEST_F(VornletcTest, DumpOfAZeroByteFileWritesNothing) {
    // Zero bytes are an empty program although the length field is absent too. A file of two
    // bytes, like short.txt further down, is a read error instead.
    WriteBytes(folder / "empty.txt", "");
    const VornletcRun run = RunVornletc(folder, {"dump", folder / "empty.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(VornletcTest, PackWritesWhatSavingThoseRowsWrites) {
    const std::vector<std::string> rows = {EmptyRowText(), RowWith({{11, "8@0&0@Y0&0&0&0@0"}})};
    // One row ends in \n and the other in \r\n; the packed text must have \r\n after both.
    WriteBytes(folder / "rows", rows[0] + "\n" + rows[1] + "\r\n");
    const VornletcRun run = RunVornletc(folder, {"pack", folder / "rows", folder / "out.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string bytes = ReadBytes(folder / "out.txt");
    const std::string text = rows[0] + "\r\n" + rows[1] + "\r\n";
    ASSERT_GT(bytes.size(), 6u);
    // The file is the text length in four bytes, low byte first, and then the zlib stream. 78 DA
    // is the header zlib writes at its highest level.
    EXPECT_EQ(bytes.substr(0, 4), LittleEndian(static_cast<uint32_t>(text.size())));
    EXPECT_EQ(bytes.substr(4, 2), "\x78\xDA");
    EXPECT_EQ(Uncompress(bytes.substr(4), text.size()), text);
    EXPECT_EQ(bytes, LadderFileBytes(rows));
}

TEST_F(VornletcTest, PackCutsLinesLikeOpeningAndReplacesTheOutput) {
    // A lone \r ends a line just as \n does, the empty line is kept, and the last line gets the
    // line end it lacks. That makes four lines: a, b, an empty one and c.
    WriteBytes(folder / "rows", "a\rb\n\nc");
    WriteBytes(folder / "out.txt", "old");
    const VornletcRun run = RunVornletc(folder, {"pack", folder / "rows", folder / "out.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(folder / "out.txt"), LadderBytes("a\r\nb\r\n\r\nc\r\n"));
    const VornletcRun dump = RunVornletc(folder, {"dump", folder / "out.txt"});
    EXPECT_EQ(dump.out, "a\r\nb\r\n\r\nc\r\n");
}

TEST_F(VornletcTest, PackOfAnEmptyRowsFileWritesAZeroByteFile) {
    // No rows give a file without a length or a stream, and this empty result still has to replace
    // the old content.
    WriteBytes(folder / "rows", "");
    WriteBytes(folder / "out.txt", "old");
    EXPECT_EQ(RunVornletc(folder, {"pack", folder / "rows", folder / "out.txt"}).status, 0);
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "");
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test folder
    std::string message;            // after "vornletc: "; "@" stands for the test folder
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name rather
// than the raw bytes of the struct.
void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

std::string InFolder(std::string text, const TempFolder& folder) {
    // The search goes on behind the inserted path. A folder whose own path holds an @ would
    // otherwise be expanded again and again without end.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, folder.path().string());
        at += folder.path().string().size();
    }
    return text;
}

class BadInputTest : public VornletcTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, OneLineOnStandardErrorExitTwoNothingWritten) {
    WriteBytes(folder / "short.txt", "\x01\x02");
    WriteBytes(folder / "wrong.txt", LittleEndian(30) + "not a zlib stream at all");
    // Keeps the length field and the first 16 bytes of the stream, so the length is right but the
    // stream breaks off.
    WriteBytes(folder / "cut.txt", LadderBytes(std::string(4000, 'q')).substr(0, 20));
    WriteBytes(folder / "huge.txt", LittleEndian(2000000000) + "0123456789abcdef");
    // The stream is intact here and only the length is bad: 0xFFFFFFFF is -1 when read as a signed
    // 32-bit number.
    WriteBytes(folder / "negative.txt", LadderBytes("a\r\n", 0xFFFFFFFF));
    WriteBytes(folder / "rows", "a\r\n");
    // Opening would end the text at the zero byte and drop the lines after it.
    WriteBytes(folder / "zero", std::string("a\rb\n\r\nc\0rest\r\nmore\r\n", 20));
    WriteBytes(folder / "out.txt", "old");
    // Opening a fifo for reading blocks until a writer comes, and none does here. The program has
    // to refuse it by its file type or the test would hang.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Taken once all inputs exist, so that a leftover or temporary file would show as a
    // difference. RunVornletc removes its two capture files before it returns, which keeps them
    // out of the second list.
    const auto before = folder.Entries();
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args)
        args.push_back(InFolder(arg, folder));
    const VornletcRun run = RunVornletc(folder, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vornletc: " + InFolder(GetParam().message, folder) + "\n");
    EXPECT_EQ(folder.Entries(), before);
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"DumpMissing", {"dump", "@/none.txt"}, "@/none.txt: no such file"},
        BadInputCase{"DumpFolder", {"dump", "@"}, "@: Cannot open file @: Is a directory"},
        BadInputCase{
            "DumpFifo", {"dump", "@/fifo"}, "@/fifo: Cannot open file @/fifo: not a regular file"},
        BadInputCase{"DumpShort", {"dump", "@/short.txt"}, "@/short.txt: Stream read error"},
        BadInputCase{"DumpWrongStream", {"dump", "@/wrong.txt"}, "@/wrong.txt: error"},
        BadInputCase{"DumpTruncated", {"dump", "@/cut.txt"}, "@/cut.txt: error"},
        BadInputCase{"DumpHugeLength", {"dump", "@/huge.txt"}, "@/huge.txt: error"},
        BadInputCase{"DumpNegativeLength", {"dump", "@/negative.txt"}, "@/negative.txt: error"},
        BadInputCase{"DumpWithoutFile", {"dump"}, "usage: vornletc dump FILE"},
        BadInputCase{"PackMissingRows", {"pack", "@/none", "@/out.txt"}, "@/none: no such file"},
        BadInputCase{
            "PackRowsFolder", {"pack", "@", "@/out.txt"}, "Cannot open file @: Is a directory"},
        BadInputCase{"PackRowsFifo",
                     {"pack", "@/fifo", "@/out.txt"},
                     "Cannot open file @/fifo: not a regular file"},
        BadInputCase{"PackRowsWithAZeroByte",
                     {"pack", "@/zero", "@/out.txt"},
                     "@/zero: line 4 holds a zero byte"},
        BadInputCase{"PackIntoMissingFolder",
                     {"pack", "@/rows", "@/no/out.txt"},
                     "Cannot create file @/no/out.txt: No such file or directory"},
        BadInputCase{
            "PackOverAFolder", {"pack", "@/rows", "@"}, "Cannot create file @: Is a directory"},
        BadInputCase{
            "PackOneArgument", {"pack", "@/rows"}, "usage: vornletc pack ROWS_FILE OUT_FILE"},
        BadInputCase{"UnknownCommand", {"frob"}, "unknown command 'frob' (see vornletc --help)"}),
    [](const auto& info) { return info.param.name; });

// Output that cannot be written is a failure of the command, not a success without output.
TEST_F(VornletcTest, EveryCommandThatCannotWriteItsOutputExitsWithTwo) {
    WriteBytes(folder / "prog.txt", LadderFileBytes(testing::BuildRows({"", "X000 ~~ (Y000)"})));
    VornletcStart start;
    // Writes to /dev/full fail with ENOSPC, the source of the text "No space left on device".
    // Buffered output may meet that error only when it is flushed, so a command has to check the
    // flush as well.
    start.standardOutput = "/dev/full";
    const std::vector<std::vector<std::string>> commands = {
        {"dump", folder / "prog.txt"},
        {"compile", folder / "prog.txt"},
        {"check", folder / "prog.txt"},
        {"--help"},
    };
    for (const auto& args : commands) {
        const VornletcRun run = RunVornletc(folder, args, start);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_EQ(run.err, "vornletc: cannot write to standard output: No space left on device\n")
            << args[0];
    }
}

TEST_F(VornletcTest, HelpNamesDumpAndPack) {
    const VornletcRun run = RunVornletc(folder, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("dump FILE"), std::string::npos);
    EXPECT_NE(run.out.find("pack ROWS_FILE OUT_FILE"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vornlet
