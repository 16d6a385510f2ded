// Opening and saving ladder files through the dialogs and message boxes, with real files in a
// temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "TempFolder.h"
#include "ZlibStreams.h"
#include "core/base/Errors.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

// RowWith takes pairs of a column and the text of its entry. The coil row names column 11 before
// column 4, so the pairs need not come in column order.
const std::string kContactRow = RowWith({{0, "4@0&0@X000&0&0&0@0"}});
const std::string kCoilRow = RowWith({{11, "8@0&0@T000&K10&0&0@0"}, {4, "1@3&0@0&0&0&0@0"}});

// The folders and hooks are members, so they exist before SetUp points TMPDIR at tmp and last
// until TearDown has put the variable back. The environment belongs to the whole process; without
// the restore, later tests would look for their temporary folder in one that is gone.
class FileFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        const char* old = std::getenv("TMPDIR");
        // The value is copied into a string before setenv, which may invalidate the pointer that
        // getenv returned.
        if (old != nullptr)
            oldTmpdir_ = old;
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
    }
    void TearDown() override {
        // An empty optional means TMPDIR was not set at all, which is kept apart from a variable
        // set to an empty value.
        if (oldTmpdir_) {
            ::setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // The temporary folder of the run and the folder that holds the ladder files.
    TempFolder tmp;
    // Kept apart from tmp, so that a test can list either folder and see only ladder files or only
    // the temporary file.
    TempFolder files;
    HookRecorder hooks;

    // Holds only while nothing in the test has yet set a view height or asked for a repaint, since
    // the hooks gather over the whole test. After a successful open it would fail even if the
    // sheet were right.
    void ExpectSheetUntouched(const std::vector<std::string>& sheet) {
        EXPECT_EQ(LadderSheet, sheet);
        EXPECT_EQ(LineCount, static_cast<int>(sheet.size()));
        EXPECT_TRUE(hooks.viewHeights.empty());
        EXPECT_EQ(hooks.repaints, 0);
    }

private:
    std::optional<std::string> oldTmpdir_;
};

TEST_F(FileFlowTest, SavedSheetOpensAgainWithTheSameEntries) {
    const std::vector<std::string> sheet = {kContactRow, EmptyRowText(), kCoilRow};
    hooks.fileDialogAnswer = files / "prog.txt";
    EXPECT_TRUE(SaveLadderFile(sheet));
    EXPECT_EQ(ReadBytes(files / "prog.txt"), LadderBytes(SheetText(sheet)));
    EXPECT_TRUE(hooks.questions.empty());

    // Starting the module anew drops the state from before the save, so the rows compared below
    // must come from the file. Cursor row 2 is the last of the three saved rows and so may stay
    // where it is.
    StartSheetModule();
    PutCursorRow(2);
    PutCursorCol(7);
    OpenLadderFile("");
    EXPECT_EQ(hooks.fileDialogs, (std::vector{FileDialogKind::Save, FileDialogKind::Open}));
    EXPECT_EQ(LadderSheet, sheet);
    EXPECT_EQ(LineCount, 3);
    // The view is one row of 41 higher than the sheet: three lines give (3 + 1) * 41 = 164.
    EXPECT_EQ(hooks.viewHeights, std::vector<int>{164});
    EXPECT_EQ(hooks.repaints, 1);
    EXPECT_EQ(CursorRow, 2);
    EXPECT_EQ(CursorCol, 7);
}

// TempNameNeeded turns false once an open has made the temporary file; later opens in the same run
// write to the same name, so two opens leave one entry in tmp.
TEST_F(FileFlowTest, TheTextPassesThroughOnePrivateTemporaryFilePerRun) {
    WriteBytes(files / "a.txt", LadderBytes("first\r\n"));
    WriteBytes(files / "b.txt", LadderBytes("second\r\nthird\r\n"));
    OpenLadderFile(files / "a.txt");
    ASSERT_FALSE(TempNameNeeded);
    const std::string temp = TempLoadFile;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix;
    // the rest of the name is left open.
    EXPECT_EQ(temp.rfind(tmp / "~config", 0), 0u) << temp;
    EXPECT_EQ(PermissionsOf(temp), 0600u);
    EXPECT_EQ(ReadBytes(temp), "first\r\n");

    OpenLadderFile(files / "b.txt");
    EXPECT_EQ(TempLoadFile, temp);
    EXPECT_EQ(ReadBytes(temp), "second\r\nthird\r\n");
    EXPECT_EQ(LadderSheet, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(tmp.Entries().size(), 1u);
}

// The name is remembered from the first open while its file is gone, so the second open must be
// able to create the file and not just overwrite it, again with access for the owner alone.
TEST_F(FileFlowTest, TemporaryFileRemovedByOthersIsMadeAgain) {
    WriteBytes(files / "a.txt", LadderBytes("first\r\n"));
    OpenLadderFile(files / "a.txt");
    ::unlink(TempLoadFile.c_str());
    OpenLadderFile(files / "a.txt");
    EXPECT_EQ(ReadBytes(TempLoadFile), "first\r\n");
    EXPECT_EQ(PermissionsOf(TempLoadFile), 0600u);
}

// Writing through the link would overwrite a file of somebody else's choosing. The open throws
// instead, and since the temporary file is written before the rows are taken over, the sheet still
// holds what it had.
TEST_F(FileFlowTest, TemporaryFileNameThatBecameALinkIsNotFollowed) {
    WriteBytes(files / "a.txt", LadderBytes("first\r\n"));
    OpenLadderFile(files / "a.txt");
    const std::string victim = files / "victim";
    WriteBytes(victim, "keep");
    ::unlink(TempLoadFile.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), TempLoadFile.c_str()), 0);
    PutRows({"before"});
    EXPECT_THROW(OpenLadderFile(files / "a.txt"), FileCreateError);
    EXPECT_EQ(ReadBytes(victim), "keep");
    EXPECT_EQ(LadderSheet, std::vector<std::string>{"before"});
}

TEST_F(FileFlowTest, ZeroByteFileGivesAnEmptySheetThatInsertLineRefills) {
    WriteBytes(files / "empty.txt", "");
    OpenLadderFile(files / "empty.txt");
    EXPECT_TRUE(LadderSheet.empty());
    EXPECT_EQ(LineCount, 0);
    // No lines still leave the one extra row: (0 + 1) * 41 = 41.
    EXPECT_EQ(hooks.viewHeights, std::vector<int>{41});
    PutCursorRow(0);
    InsertLine();
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
}

TEST_F(FileFlowTest, LinesAreTakenAsTheyAreWithoutCheckingTheirForm) {
    // The length is given because the text contains a NUL, at which a plain literal would end. The
    // lines stop at that NUL: CR ends "x;y", LF ends "plain", CR LF ends an empty line, and "z"
    // counts although no break follows it, which makes four.
    WriteBytes(files / "odd.txt", LadderBytes(std::string("x;y\rplain\n\r\nz\0ignored", 22)));
    OpenLadderFile(files / "odd.txt");
    EXPECT_EQ(LadderSheet, (std::vector<std::string>{"x;y", "plain", "", "z"}));
    EXPECT_EQ(LineCount, 4);
}

// Below the END row every edit would be refused without a word.
TEST_F(FileFlowTest, FewerLinesThanTheCursorRowPutTheCursorOnTheLastLine) {
    PutCursorCol(7);
    // Row 5 does not exist in a file of two lines, so the cursor goes to row 2 - 1 = 1 and keeps
    // its column. For the empty file the row stops at 0 and does not become -1.
    PutCursorRow(5);
    WriteBytes(files / "two.txt", LadderBytes(kContactRow + "\r\n" + kCoilRow + "\r\n"));
    OpenLadderFile(files / "two.txt");
    EXPECT_EQ(LineCount, 2);
    EXPECT_EQ(CursorRow, 1);
    EXPECT_EQ(CursorCol, 7);
    WriteBytes(files / "empty.txt", "");
    OpenLadderFile(files / "empty.txt");
    EXPECT_EQ(CursorRow, 0);
}

// An empty name brings up the dialog, any other is opened directly. A missing file is passed over
// silently on both ways, unlike a folder or a damaged file, which throws.
TEST_F(FileFlowTest, CancelledOrMissingFilesChangeNothingAndSayNothing) {
    hooks.fileDialogAnswer = std::nullopt;
    OpenLadderFile("");
    OpenLadderFile(files / "missing.txt");
    hooks.fileDialogAnswer = files / "missing.txt";
    OpenLadderFile("");
    ExpectSheetUntouched({EmptyRowText()});
    EXPECT_TRUE(TempNameNeeded);
    EXPECT_TRUE(hooks.informations.empty());
    EXPECT_TRUE(tmp.Entries().empty());
}

// The bytes are the whole file, length prefix included. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct DamagedFileCase {
    const char* name;
    std::string bytes;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. It keeps the binary content of the case out of the test output.
void PrintTo(const DamagedFileCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileTest : public FileFlowTest,
                        public ::testing::WithParamInterface<DamagedFileCase> {};

TEST_P(DamagedFileTest, FailsAndLeavesSheetCountAndViewAsTheyWere) {
    const std::vector<std::string> sheet = {kContactRow, kCoilRow};
    UseSheet(sheet);
    WriteBytes(files / "bad.txt", GetParam().bytes);
    try {
        OpenLadderFile(files / "bad.txt");
        FAIL() << "no error";
    } catch (const VornletError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    ExpectSheetUntouched(sheet);
    // The stream is found bad before a temporary file is made, so no name has been taken yet.
    EXPECT_TRUE(TempNameNeeded);
}

const std::string kLongText = std::string(3000, 'r') + "\r\n";

// A file begins with a four-byte little-endian length, followed by the zlib stream. One or three
// bytes are too few for the length and give the read error; the other cases have a length and fail
// later. The truncated one keeps 12 - 4 = 8 bytes of its stream, the huge one promises 2000000000
// with 16 bytes behind it, and 0xFFFFFFF0 is -16 as a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFileCase{"OneByte", "\xC1", "Stream read error"},
        DamagedFileCase{"ThreeBytes", std::string("\xC1\0\0", 3), "Stream read error"},
        DamagedFileCase{"WrongStream", LittleEndian(193) + "this is not a zlib stream", "error"},
        DamagedFileCase{"TruncatedStream", LadderBytes(kLongText).substr(0, 12), "error"},
        DamagedFileCase{"HugeLengthInTwentyBytes", LittleEndian(2000000000) + "0123456789abcdef",
                        "error"},
        DamagedFileCase{"NegativeLength", LadderBytes("abc\r\n", 0xFFFFFFF0), "error"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FileFlowTest, FolderGivenAsFileCannotBeOpened) {
    try {
        OpenLadderFile(files.path().string());
        FAIL();
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.what(), "Cannot open file " + files.path().string() + ": Is a directory");
    }
    ExpectSheetUntouched({EmptyRowText()});
}

TEST_F(FileFlowTest, AnsweringNoLeavesTheFileByteForByte) {
    const std::string name = files / "prog.txt";
    WriteBytes(name, "old content");
    hooks.fileDialogAnswer = name;
    hooks.questionAnswer = false;
    EXPECT_FALSE(SaveLadderFile({kContactRow}));
    EXPECT_EQ(hooks.questions, (std::vector<std::pair<std::string, std::string>>{
                                   {"FileExists! Cover it?", "Save Comfirm"}}));
    EXPECT_EQ(
        hooks.informations,
        (std::vector<std::pair<std::string, std::string>>{{"File not save", "Save Comfirm"}}));
    EXPECT_EQ(ReadBytes(name), "old content");
    // The listing also shows hidden names, so a new file left beside the old one would be noticed.
    EXPECT_EQ(files.Entries(), std::vector<std::string>{"prog.txt"});
}

TEST_F(FileFlowTest, AnsweringYesReplacesTheFileAndKeepsItsPermissions) {
    const std::string name = files / "prog.txt";
    WriteBytes(name, "old content that is longer than the new one will be, by far, surely");
    ::chmod(name.c_str(), 0640);
    hooks.fileDialogAnswer = name;
    hooks.questionAnswer = true;
    EXPECT_TRUE(SaveLadderFile({kContactRow}));
    EXPECT_EQ(hooks.questions.size(), 1u);
    EXPECT_TRUE(hooks.informations.empty());
    EXPECT_EQ(ReadBytes(name), LadderBytes(kContactRow + "\r\n"));
    // The old mode has to be carried over to the new content; a file made afresh would get its
    // mode from the umask instead.
    EXPECT_EQ(PermissionsOf(name), 0640u);
    EXPECT_EQ(files.Entries(), std::vector<std::string>{"prog.txt"});
}

TEST_F(FileFlowTest, NewFileGetsWhatTheUmaskAllows) {
    // A new file asks for 0666, and the mask 027 takes away group write and everything for others:
    // 0640. The mask is process-wide, so it is put back before the checks.
    const mode_t old = ::umask(027);
    hooks.fileDialogAnswer = files / "new.txt";
    const bool saved = SaveLadderFile({kContactRow});
    ::umask(old);
    EXPECT_TRUE(saved);
    EXPECT_EQ(PermissionsOf(files / "new.txt"), 0640u);
}

TEST_F(FileFlowTest, SavingThroughALinkReplacesTheFileItNames) {
    const std::string real = files / "real.txt";
    const std::string link = files / "link.txt";
    WriteBytes(real, "old");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    hooks.fileDialogAnswer = link;
    hooks.questionAnswer = true;
    EXPECT_TRUE(SaveLadderFile({kCoilRow}));
    EXPECT_EQ(ReadBytes(real), LadderBytes(kCoilRow + "\r\n"));
    // readlink writes no closing NUL. The zeroed array and the one byte held back make sure that
    // the string ends.
    char target[512] = {};
    ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), real);
}

// The link stays a link, also when the file it names is still to be made, and a relative
// link is read from the link's own folder.
TEST_F(FileFlowTest, SavingThroughADanglingLinkCreatesTheFileItNames) {
    ASSERT_EQ(::mkdir((files / "sub").c_str(), 0755), 0);
    const std::string link = files / "link.txt";
    // The way to follow is link.txt, sub/second.txt, sub/real.txt. If the second link were read
    // from the folder of the first, real.txt would appear directly in files and the listing at the
    // end would show it.
    ASSERT_EQ(::symlink("sub/second.txt", link.c_str()), 0);
    ASSERT_EQ(::symlink("real.txt", (files / "sub/second.txt").c_str()), 0);
    hooks.fileDialogAnswer = link;
    hooks.questionAnswer = true;
    EXPECT_TRUE(SaveLadderFile({kCoilRow}));
    EXPECT_EQ(ReadBytes(files / "sub/real.txt"), LadderBytes(kCoilRow + "\r\n"));
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::lstat((files / "sub/second.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(files.Entries(), (std::vector<std::string>{"link.txt", "sub"}));
}

TEST_F(FileFlowTest, LinksThatNameEachOtherAreRefused) {
    const std::string a = files / "a.txt";
    const std::string b = files / "b.txt";
    ASSERT_EQ(::symlink(b.c_str(), a.c_str()), 0);
    ASSERT_EQ(::symlink(a.c_str(), b.c_str()), 0);
    try {
        WriteLadderFile(a, {kCoilRow});
        FAIL() << "saved";
    } catch (const FileCreateError& e) {
        // The message names the file that was asked for, not the link at which the search gave up.
        EXPECT_EQ(e.what(), "Cannot create file " + a + ": Too many levels of symbolic links");
    }
}

// Root saving over another user's file leaves it that user's, with its permissions.
TEST_F(FileFlowTest, SavingKeepsTheOwnerAndGroupOfTheReplacedFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const std::string name = files / "theirs.txt";
    WriteBytes(name, "old");
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.c_str(), 0604), 0);
    WriteLadderFile(name, {kCoilRow});
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type bits from st_mode and leaves the permissions with the set-id
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadBytes(name), LadderBytes(kCoilRow + "\r\n"));
}

// Beyond the line limit the sheet is refused before the temporary file is touched, and stays
// as it was.
TEST_F(FileFlowTest, MoreLinesThanTheLimitAreRefusedAndTheSheetStays) {
    const std::string name = files / "long.txt";
    // Each line feed ends a line, so this is exactly one line over the limit.
    WriteBytes(name, LadderBytes(std::string(MaxSheetLines + 1, '\n')));
    const std::vector<std::string> before = LadderSheet;
    try {
        OpenLadderFile(name);
        FAIL() << "opened";
    } catch (const FileOpenError& e) {
        EXPECT_EQ(e.what(), "Cannot open file " + name + ": more than 1000000 lines");
    }
    ExpectSheetUntouched(before);
    EXPECT_TRUE(tmp.Entries().empty());
}

// A text that the inflate hands over in many pieces: a CR LF across every 64 KiB boundary,
// breaks of every kind in between.
std::string TextOfManyPieces() {
    // Every piece starts with at least one letter, so a lone CR is never followed by an LF and
    // cannot merge into a CR LF.
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string text;
    for (size_t boundary = 1 << 16; boundary <= 24 << 16; boundary += 1 << 16) {
        // A piece is at most 37 letters and 2 break characters long, and the loop goes on only up
        // to boundary - 41. The text therefore ends at boundary - 2 or before, and the subtraction
        // below cannot wrap around.
        for (size_t i = 0; text.size() + 40 < boundary; ++i)
            text.append(i % 37 + 1, static_cast<char>('a' + i % 26)).append(breaks[i % 3]);
        // The filling ends so that CR is the last byte before the boundary and LF the first after
        // it. For the first boundary they stand at 65535 and 65536.
        text.append(boundary - 1 - text.size(), 'z').append("\r\n");
    }
    return text;
}

TEST_F(FileFlowTest, TextOfManyPiecesGivesItsLinesAndPassesWholeThroughTheTemporaryFile) {
    const std::string text = TextOfManyPieces() + std::string(1, '\0') + "after\r\n";
    WriteBytes(files / "many.txt", LadderBytes(text));
    OpenLadderFile(files / "many.txt");
    const std::vector<std::string> lines = SplitLines(text);
    // Each of the 24 boundaries closes 3227 pieces and one line of z, and 24 * 3228 = 77472. The
    // fixed number also checks SplitLines, which gives the expected lines here; "after" stands
    // behind the NUL and is not counted, though the temporary file keeps it.
    EXPECT_EQ(lines.size(), 77472u);
    // Compared as a bool, so that a failure does not print tens of thousands of lines.
    EXPECT_TRUE(LadderSheet == lines);
    EXPECT_EQ(LineCount, static_cast<int>(lines.size()));
    EXPECT_EQ(ReadBytes(TempLoadFile), text);
}

// The inflate runs beside the cutting of the lines; its failure still comes first, and
// nothing of what was cut reaches the sheet.
TEST_F(FileFlowTest, StreamDamagedFarIntoTheTextFailsAndChangesNothing) {
    const std::vector<std::string> sheet = {kContactRow, kCoilRow};
    UseSheet(sheet);
    // This text has too many lines and a bad stream at once. Only ZlibError is caught below, so
    // the test fails if the line limit is reported first.
    std::string lineBomb = LadderBytes(std::string(MaxSheetLines + 1, '\n'), MaxSheetLines + 9);
    lineBomb.back() = static_cast<char>(lineBomb.back() ^ 1);  // the checksum no longer fits
    const std::string pieces = LadderBytes(TextOfManyPieces());
    for (const std::string& bytes : {pieces.substr(0, pieces.size() * 3 / 4), lineBomb}) {
        WriteBytes(files / "bad.txt", bytes);
        try {
            OpenLadderFile(files / "bad.txt");
            FAIL() << "opened";
        } catch (const ZlibError& e) {
            EXPECT_STREQ(e.what(), "error");
        }
        ExpectSheetUntouched(sheet);
        EXPECT_TRUE(TempNameNeeded);
        EXPECT_TRUE(tmp.Entries().empty());
    }
}

// Nothing is written for no lines, not even a length prefix; opening such a file gives an empty
// sheet again.
TEST_F(FileFlowTest, EmptySheetIsSavedAsAZeroByteFile) {
    hooks.fileDialogAnswer = files / "empty.txt";
    EXPECT_TRUE(SaveLadderFile({}));
    EXPECT_EQ(ReadBytes(files / "empty.txt"), "");
}

TEST_F(FileFlowTest, CancelledSaveAsksNothingAndWritesNothing) {
    hooks.fileDialogAnswer = std::nullopt;
    EXPECT_FALSE(SaveLadderFile({kContactRow}));
    EXPECT_TRUE(hooks.questions.empty());
    EXPECT_TRUE(files.Entries().empty());
}

struct UnwritableCase {
    const char* name;
    std::string file;  // inside the files folder
    std::string reason;
};

// The question is answered with yes in each case, so it is the file system that stops the save and
// not the user.
class UnwritableTest : public FileFlowTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableTest, FailsWithCannotCreateAndLeavesEverythingAsItWas) {
    ASSERT_EQ(::mkdir((files / "folder").c_str(), 0755), 0);
    WriteBytes(files / "folder/inside.txt", "old");
    const auto before = files.Entries();
    // The empty name stays empty instead of becoming the path of the folder. It is still an answer
    // from the dialog, not a cancel, so the save goes ahead and fails.
    const std::string name = GetParam().file.empty() ? "" : files / GetParam().file;
    hooks.fileDialogAnswer = name;
    hooks.questionAnswer = true;
    try {
        SaveLadderFile({kContactRow});
        FAIL() << "saved";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.what(), "Cannot create file " + name + ": " + GetParam().reason);
    }
    EXPECT_EQ(files.Entries(), before);
    EXPECT_EQ(ReadBytes(files / "folder/inside.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnwritableTest,
    ::testing::Values(
        UnwritableCase{"EmptyName", "", "No such file or directory"},
        UnwritableCase{"MissingFolder", "nowhere/prog.txt", "No such file or directory"},
        UnwritableCase{"NameOfAFolder", "folder", "Is a directory"},
        UnwritableCase{"FileTakenAsFolder", "folder/inside.txt/x.txt", "Not a directory"}),
    [](const auto& info) { return info.param.name; });

// Replacing a file by a rename needs write permission only for the folder, so the file's own mode
// has to be respected separately.
TEST_F(FileFlowTest, ReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const std::string name = files / "locked.txt";
    WriteBytes(name, "old");
    ::chmod(name.c_str(), 0444);
    hooks.fileDialogAnswer = name;
    hooks.questionAnswer = true;
    EXPECT_THROW(SaveLadderFile({kContactRow}), FileCreateError);
    EXPECT_EQ(ReadBytes(name), "old");
}

TEST_F(FileFlowTest, SixtyThousandLinesSaveAndOpen) {
    std::vector<std::string> sheet;
    for (int i = 0; i < 60000; ++i) {
        // Contacts move through columns 0 to 10 and never meet the coil in column 11. Row 59999
        // has X59999 in column 5 and Y95.
        sheet.push_back(RowWith({{i % 11, "4@0&0@X" + std::to_string(i) + "&0&0&0@0"},
                                 {11, "8@0&0@Y" + std::to_string(i % 256) + "&0&0&0@0"}}));
    }
    hooks.fileDialogAnswer = files / "big.txt";
    ASSERT_TRUE(SaveLadderFile(sheet));
    StartSheetModule();
    OpenLadderFile(files / "big.txt");
    EXPECT_EQ(LineCount, 60000);
    EXPECT_TRUE(LadderSheet == sheet);
    EXPECT_EQ(hooks.viewHeights.back(), 60001 * 41);
}

}  // namespace
}  // namespace vornlet
