// The main window's files: open and save through the real file dialogs, dropped files, and
// the question before closing a sheet that changed since it was started, opened or saved.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

using test::MainWindowFixture;
using test::ModalAnswers;

// Opens, saves, drops and closes ladder files through the main window and checks which boxes
// appear and what is left in the sheet and on disk. A test queues its answers in a ModalAnswers in
// the order in which the boxes will come, then acts and compares Seen() with the texts it expects.
// Whether the first question is asked depends on the sheet having changed: PlaceContact makes such
// a change, while a cell written with SetCell does not count as one. The constant is the text of
// the cell that PlaceContact leaves behind.
const std::string kContactX000 = "4@0&0@X000&0&0&0@0";

class MainWindowFilesTest : public test::FilesFixture {
protected:
    // A ladder file holding one line with the given cell in column 0.
    QString LadderFileWith(const char* name, const std::string& cell) {
        std::vector<std::string> sheet{EmptyRowText()};
        // A row's text begins with its first cell, so exactly the length of an empty cell is
        // replaced; the new cell may be longer without disturbing columns 1 to 11.
        sheet[0].replace(0, EmptyCellText.size(), cell);
        WriteLadderFile(Bytes(Path(name)), sheet);
        return Path(name);
    }

    // Gives the raw bytes on disk, for comparing a file before and after. A file that cannot be
    // opened gives an empty string, the same as an empty file.
    static std::string FileContent(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }
};

TEST_F(MainWindowFilesTest, UnchangedSheetClosesAtOnce) {
    ModalAnswers answers({});
    EXPECT_TRUE(form1().close());
    EXPECT_TRUE(answers.Seen().empty());
}

TEST_F(MainWindowFilesTest, ChangedSheetAsksAndDiscardCloses) {
    PlaceContact(0, 0);
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard)});
    EXPECT_TRUE(form1().close());
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_TRUE(answers.Seen()[0].contains(QStringLiteral("changed")));
    EXPECT_EQ(answers.Unexpected(), 0);
}

TEST_F(MainWindowFilesTest, ChangedSheetAndCancelStaysOpen) {
    PlaceContact(0, 0);
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Cancel)});
    EXPECT_FALSE(form1().close());
    EXPECT_TRUE(form1().isVisible());
    EXPECT_EQ(GetCell(0, 0), kContactX000);
}

TEST_F(MainWindowFilesTest, SaveAnsweredWithAFileSavesAndCloses) {
    PlaceContact(0, 0);
    const QString path = Path("closing.txt");
    // Two boxes in turn: the question about the changes, then the file dialog that Save leads to.
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Save), ModalAnswers::ChooseFile(path)});
    EXPECT_TRUE(form1().close());
    EXPECT_EQ(answers.Unexpected(), 0);
    const auto text = ReadLadderFileText(Bytes(path));
    ASSERT_TRUE(text.has_value());
    // The global sheet outlives the closed window, so the file can be read back and compared with
    // it line by line.
    EXPECT_EQ(SplitLines(*text), LadderSheet);
}

TEST_F(MainWindowFilesTest, SaveThatDoesNotSaveKeepsTheWindowOpen) {
    PlaceContact(0, 0);
    {
        // First way of not saving: the file dialog itself is cancelled. The block ends these
        // answers before the second close sets up its own.
        ModalAnswers answers({ModalAnswers::Click(QMessageBox::Save), ModalAnswers::Cancel()});
        EXPECT_FALSE(form1().close());
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // Declining to cover an existing file does not save either.
    const QString existing = LadderFileWith("existing.txt", "5@0&0@X001&0&0&0@0");
    const std::string before = FileContent(existing);
    // Four boxes in order: the question, the file dialog, the question about covering the file,
    // and the notice that nothing was saved. Seen()[2] and Seen()[3] are the last two.
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Save),
                          ModalAnswers::ChooseFile(existing), ModalAnswers::Click(QMessageBox::No),
                          ModalAnswers::Click(QMessageBox::Ok)});
    EXPECT_FALSE(form1().close());
    EXPECT_TRUE(form1().isVisible());
    ASSERT_EQ(answers.Seen().size(), 4u);
    EXPECT_EQ(answers.Seen()[2], QStringLiteral("FileExists! Cover it?"));
    EXPECT_EQ(answers.Seen()[3], QStringLiteral("File not save"));
    EXPECT_EQ(FileContent(existing), before);
}

TEST_F(MainWindowFilesTest, SavedSheetClosesWithoutAskingUntilItChangesAgain) {
    PlaceContact(0, 0);
    {
        ModalAnswers answers({ModalAnswers::ChooseFile(Path("saved.txt"))});
        ClickButton("ToolButton2");
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_FALSE(form1().SheetChanged());
    // Placing the contact moved the cursor on, so it has to go back to column 0 before the delete
    // button can empty that cell.
    PressCell(0, 0);
    ClickButton("ToolButton16");
    EXPECT_EQ(GetCell(0, 0), EmptyCellText);
    EXPECT_TRUE(form1().SheetChanged());
    // Undone, the sheet is the saved one again.
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(GetCell(0, 0), kContactX000);
    // Changed means different from the saved state, not edited at some time: undoing the one edit
    // made since the save clears it.
    EXPECT_FALSE(form1().SheetChanged());
    ModalAnswers answers({});
    EXPECT_TRUE(form1().close());
    EXPECT_TRUE(answers.Seen().empty());
}

TEST_F(MainWindowFilesTest, OpenButtonLoadsTheChosenFileAndExpandsTheProjectTree) {
    const QString path = LadderFileWith("opened.txt", kContactX000);
    // Makes the sheet count as changed, so the question comes before the file dialog. Column 5 is
    // empty in the file, so finding it empty later shows that the old sheet was replaced, not
    // merged.
    PlaceContact(5, 0);
    ModalAnswers answers(
        {ModalAnswers::Click(QMessageBox::Discard), ModalAnswers::ChooseFile(path)});
    ClickButton("ToolButton5");
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_EQ(GetCell(0, 0), kContactX000);
    EXPECT_EQ(GetCell(5, 0), EmptyCellText);
    EXPECT_TRUE(form1().TreeView2->topLevelItem(0)->isExpanded());
    // The third branch of the tree, index 2, is PLC.
    EXPECT_TRUE(form1().TreeView2->topLevelItem(0)->child(2)->isExpanded());
    EXPECT_FALSE(form1().SheetChanged());
}

TEST_F(MainWindowFilesTest, OpenCancelledKeepsTheChangedSheetAndTheQuestion) {
    PlaceContact(0, 0);
    {
        // Discard only lets the opening go on; the sheet is not given up until a file has been
        // loaded, so cancelling the dialog leaves both the contact and the changed state.
        ModalAnswers answers({ModalAnswers::Click(QMessageBox::Discard), ModalAnswers::Cancel()});
        ClickButton("ToolButton5");
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_EQ(GetCell(0, 0), kContactX000);
    EXPECT_TRUE(form1().SheetChanged());
}

TEST_F(MainWindowFilesTest, DroppingTwoFilesOpensOnlyTheFirst) {
    const QString first = LadderFileWith("first.txt", kContactX000);
    // Holds another element at the same cell, so that loading this file last, or instead, would
    // show in column 0.
    const QString second = LadderFileWith("second.txt", "5@0&0@X001&0&0&0@0");
    Drop({first, second});
    EXPECT_EQ(GetCell(0, 0), kContactX000);
    EXPECT_FALSE(form1().SheetChanged());
    // However a file came, the project tree shows it.
    EXPECT_TRUE(form1().TreeView2->topLevelItem(0)->isExpanded());
}

TEST_F(MainWindowFilesTest, DroppedFileThatCannotBeReadShowsTheErrorAndKeepsTheSheet) {
    const QString damaged = Path("damaged.txt");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ab");
    file.close();
    PlaceContact(0, 0);
    // The question is asked before the file is read, so Discard is answered first and the read
    // error follows it.
    ModalAnswers answers(
        {ModalAnswers::Click(QMessageBox::Discard), ModalAnswers::Click(QMessageBox::Ok)});
    Drop({damaged});
    ASSERT_EQ(answers.Seen().size(), 2u);
    EXPECT_EQ(answers.Seen()[1], QStringLiteral("Stream read error"));
    EXPECT_EQ(GetCell(0, 0), kContactX000);
    EXPECT_TRUE(form1().SheetChanged());
}

// Beyond the line limit the sheet is refused: an error box, and the sheet as it was.
TEST_F(MainWindowFilesTest, DroppedFileBeyondTheLineLimitShowsTheErrorAndKeepsTheSheet) {
    const QString longFile = Path("long.txt");
    // One line break more than the limit allows. They are compressed as a real ladder file is, so
    // that reading gets as far as the line count instead of failing on the format.
    std::string bytes(MaxSheetLines + 1, '\n');
    CompressLadderStream(bytes);
    QFile file(longFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    // Written straight into the sheet, which therefore does not count as changed: the error box is
    // the one box to answer.
    SetCell(0, 0, kContactX000);
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    Drop({longFile});
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_EQ(answers.Seen()[0],
              QStringLiteral("Cannot open file %1: more than 1000000 lines").arg(longFile));
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(GetCell(0, 0), kContactX000);
}

}  // namespace
}  // namespace vornlet
