// A sheet replaced as a whole in the real editor: Import PLCopen XML goes the way Open goes
// (the question about changes, one load, a new history, no file name), and after Open or
// Import of a shorter sheet the cursor stands on a line where edits land.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QUndoStack>
#include <QWindow>

#include "MainWindowFixture.h"
#include "ModalAnswers.h"
#include "SheetTestAccess.h"
#include "core/exchange/PlcopenExport.h"
#include "core/sheet/LadderFile.h"

namespace vornlet {
namespace {

using test::ModalAnswers;

const std::string kContact = "4@0&0@X000&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";

// One line: X000 drives Y000.
std::vector<std::string> OneRung() {
    std::vector<std::string> cells(12, std::string(HLineCellText));
    cells.front() = kContact;
    cells.back() = kCoil;
    std::string row;
    for (const std::string& cell : cells)
        row += (row.empty() ? "" : ";") + cell;
    return {row};
}

class SheetReplaceTest : public test::FilesFixture {
protected:
    // The one-line project, as the editor's own export writes it; the sheet shown stays.
    QString OneRungProject() {
        const std::vector<std::string> shown = LadderSheet;
        const int shownLines = LineCount;
        PutRows(OneRung());
        const std::string document = ExportPlcopen({});
        PutRows(shown);
        PutLineCount(shownLines);
        const QString path = Path("project.xml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(document));
        return path;
    }

    void Import(std::vector<ModalAnswers::Answer> answers) {
        QAction* import = nullptr;
        for (QAction* action : form1().findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Import PLCopen XML..."))
                import = action;
        }
        ASSERT_NE(import, nullptr);
        ModalAnswers modal(std::move(answers));
        import->trigger();
        EXPECT_EQ(modal.Unexpected(), 0);
        seen_ = modal.Seen();
    }

    QString Title() { return form1().windowHandle()->title(); }

    std::vector<QString> seen_;
};

// Undo after the import once reached rows of the sheet it replaced, beyond the new one's end.
TEST_F(SheetReplaceTest, ImportAsksStartsAFreshHistoryAndLeavesTheSheetUntitled) {
    const QString old = Path("old.txt");
    EmptyLines(6);
    WriteLadderFile(Bytes(old), LadderSheet);
    form1().LoadFile(Bytes(old));
    PlaceContact(3, 5);
    ASSERT_EQ(form1().UndoStack()->count(), 1);
    const std::string oldBytes = LadderFileBytes(std::vector<std::string>(6, EmptyRowText()));

    const QString project = OneRungProject();
    Import({ModalAnswers::Click(QMessageBox::Discard), ModalAnswers::ChooseFile(project)});
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0], QStringLiteral("The ladder program has changed. Save the changes?"));
    EXPECT_EQ(LadderSheet, OneRung());
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(form1().ScrollBox1->SheetRows(), 2);
    EXPECT_EQ(CursorRow, 0);
    // The contact took the cursor on to column 4, which the import leaves as it is.
    EXPECT_EQ(CursorCol, 4);
    EXPECT_EQ(form1().UndoStack()->count(), 0);
    EXPECT_EQ(form1().CurrentFile(), "");
    EXPECT_TRUE(form1().SheetChanged());
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION "*"));

    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(LadderSheet, OneRung());
    EXPECT_EQ(LineCount, 1);

    // Save asks for a ladder file of its own and leaves the one opened before as it was.
    {
        ModalAnswers answers({ModalAnswers::ChooseFile(Path("imported.txt"))});
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_S));
        EXPECT_EQ(answers.Seen().size(), 1u);
    }
    EXPECT_EQ(ReadLadderFileText(Bytes(old)),
              SheetText(std::vector<std::string>(6, EmptyRowText())));
    EXPECT_EQ(ReadLadderFileText(Bytes(Path("imported.txt"))), SheetText(OneRung()));
    EXPECT_FALSE(form1().SheetChanged());
    EXPECT_EQ(Title(), QStringLiteral("Vornlet V" VORNLET_VERSION " - imported.txt"));
}

TEST_F(SheetReplaceTest, CancelledImportQuestionKeepsSheetAndHistory) {
    EmptyLines(3);
    PlaceContact(2, 2);
    const std::vector<std::string> before = LadderSheet;
    Import({ModalAnswers::Click(QMessageBox::Cancel)});
    EXPECT_EQ(seen_.size(), 1u);
    EXPECT_EQ(LadderSheet, before);
    EXPECT_EQ(form1().UndoStack()->count(), 1);
    PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(GetCell(2, 2), EmptyCellText);
}

struct ShorterSheetCase {
    const char* name;
    bool import;
};

class ShorterSheetTest : public SheetReplaceTest,
                         public ::testing::WithParamInterface<ShorterSheetCase> {};

// Below the END row every placing was refused without a word.
TEST_P(ShorterSheetTest, PutsTheCursorOnTheLastLineWhereAnElementLands) {
    EmptyLines(8);
    PressCell(5, 7);
    if (GetParam().import) {
        Import({ModalAnswers::ChooseFile(OneRungProject())});
    } else {
        const QString file = Path("one.txt");
        WriteLadderFile(Bytes(file), OneRung());
        form1().LoadFile(Bytes(file));
    }
    ASSERT_EQ(LineCount, 1);
    EXPECT_EQ(CursorRow, 0);
    EXPECT_EQ(CursorCol, 5);
    EXPECT_EQ(form1().StatusBar1[1]->text(), QStringLiteral("1"));
    Type("ToolButton4", "x007");
    EXPECT_EQ(GetCell(5, 0), "5@0&0@X007&0&0&0@0");
}

INSTANTIATE_TEST_SUITE_P(Flows, ShorterSheetTest,
                         ::testing::Values(ShorterSheetCase{"Open", false},
                                           ShorterSheetCase{"Import", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornlet
