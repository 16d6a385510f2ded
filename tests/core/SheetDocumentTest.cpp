// The sheet's one document: its commands and their history, Open and Import as commands that
// start a new history, and the operations that are no edits.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "HookRecorder.h"
#include "SheetTestAccess.h"
#include "SheetTestRows.h"
#include "TempFolder.h"
#include "core/base/Errors.h"
#include "core/sheet/EditHistory.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/SheetCommands.h"
#include "core/sheet/SheetDocument.h"
#include "core/sheet/SheetEditCommand.h"

namespace vornlet {
namespace {

const std::string kContact = "4@0&0@X000&0&0&0@0";
const std::string kCoil = "8@0&0@Y000&0&0&0@0";

// A step that writes one letter into a shared text and takes it away again.
class LetterCommand : public DocumentCommand {
public:
    LetterCommand(std::string& text, char letter)
        : DocumentCommand(std::string(1, letter)), text_(text), letter_(letter) {}
    void Undo() override { text_.pop_back(); }
    void Redo() override { text_ += letter_; }

private:
    std::string& text_;
    char letter_;
};

struct HistoryCase {
    const char* name;
    // Letters push a step, '<' undoes, '>' redoes, 'S' sets the clean mark, 'R' resets it.
    const char* moves;
    std::string text;
    int count;
    int index;
    bool clean;
    std::string undoCaption;
    std::string redoCaption;
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.name;
}

class EditHistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(EditHistoryTest, StepsAndTheCleanMarkFollowTheMoves) {
    const HistoryCase& c = GetParam();
    EditHistory history;
    int told = 0;
    history.SetListener([&] { ++told; });
    std::string text;
    int changes = 0;
    for (const char* move = c.moves; *move != '\0'; ++move) {
        const int before = history.Index();
        switch (*move) {
            case '<':
                history.Undo();
                break;
            case '>':
                history.Redo();
                break;
            case 'S':
                history.SetClean();
                break;
            case 'R':
                history.ResetClean();
                break;
            default:
                history.Push(std::make_unique<LetterCommand>(text, *move));
                break;
        }
        changes += (*move == 'S' || *move == 'R' || history.Index() != before) ? 1 : 0;
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(history.Count(), c.count);
    EXPECT_EQ(history.Index(), c.index);
    EXPECT_EQ(history.IsClean(), c.clean);
    EXPECT_EQ(history.UndoCaption(), c.undoCaption);
    EXPECT_EQ(history.RedoCaption(), c.redoCaption);
    // The listener hears every change and nothing else: an undo with nothing to undo is none.
    EXPECT_EQ(told, changes);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EditHistoryTest,
    ::testing::Values(HistoryCase{"Empty", "", "", 0, 0, true, "", ""},
                      HistoryCase{"PushesInOrder", "ab", "ab", 2, 2, false, "b", ""},
                      HistoryCase{"UndoTakesTheLastBack", "ab<", "a", 2, 1, false, "a", "b"},
                      HistoryCase{"UndoToTheStartIsClean", "ab<<", "", 2, 0, true, "", "a"},
                      HistoryCase{"UndoBeyondTheStartDoesNothing", "a<<<", "", 1, 0, true, "", "a"},
                      HistoryCase{"RedoBeyondTheEndDoesNothing", "a>>", "a", 1, 1, false, "a", ""},
                      HistoryCase{"RedoRemakes", "ab<<>>", "ab", 2, 2, false, "b", ""},
                      HistoryCase{"PushDropsTheUndone", "ab<c", "ac", 2, 2, false, "c", ""},
                      HistoryCase{"SavedPositionIsClean", "abS", "ab", 2, 2, true, "b", ""},
                      HistoryCase{"UndoLeavesTheSavedPosition", "abS<", "a", 2, 1, false, "a", "b"},
                      HistoryCase{"RedoReachesItAgain", "abS<>", "ab", 2, 2, true, "b", ""},
                      HistoryCase{"DroppedSavedPositionIsNeverReached", "abS<c<>", "ac", 2, 2,
                                  false, "c", ""},
                      HistoryCase{"ResetMarksNoPositionClean", "R", "", 0, 0, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A step that fails to make its change is not kept, and the steps undone before it stay.
TEST(EditHistory, AFailingPushKeepsNothingAndDropsNothing) {
    class Failing : public DocumentCommand {
    public:
        Failing() : DocumentCommand("fails") {}
        void Undo() override {}
        void Redo() override { throw std::runtime_error("no"); }
    };
    EditHistory history;
    std::string text;
    history.Push(std::make_unique<LetterCommand>(text, 'a'));
    history.Undo();
    EXPECT_THROW(history.Push(std::make_unique<Failing>()), std::runtime_error);
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.RedoCaption(), "a");
}

class SheetDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        UseSheet({RowWith({{0, kContact}}), RowWith({}), RowWith({{11, kCoil}})});
        original_ = LadderSheet;
    }

    EditHistory& History() { return Document().History(); }

    std::vector<std::string> original_;
    HookRecorder hooks;
};

TEST_F(SheetDocumentTest, StartsWithOneEmptyLineTheCursorAtTheTopAndNoHistory) {
    History().Push(std::make_unique<SheetEditCommand>(Document(), "x", std::vector<RowSplice>{},
                                                      CursorCell{}, CursorCell{}));
    PutPendingKind(ElementKind::OutputInstruction);
    Document().SetDrag(true, {3, 1});
    StartSheetModule();
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
    EXPECT_EQ(LineCount, 1);
    EXPECT_EQ(Document().Cursor(), (CursorCell{0, 0}));
    EXPECT_EQ(PendingKind, ElementKind::Empty);
    EXPECT_FALSE(DragPending);
    EXPECT_TRUE(TempNameNeeded);
    EXPECT_EQ(History().Count(), 0);
}

TEST_F(SheetDocumentTest, AnEditKeepsItsRowsAndTheCursorBeforeAndAfter) {
    PutCursor(4, 1);
    ASSERT_TRUE(Document().Edit("Place", {{1, 1}}, [] {
        SetCell(4, 1, kContact);
        Document().MoveCursor({5, 1});
    }));
    const std::vector<std::string> edited = LadderSheet;
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(History().UndoCaption(), "Place");
    const auto* step = dynamic_cast<const SheetEditCommand*>(History().Command(0));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->RowsHeld(), 2u);

    History().Undo();
    EXPECT_EQ(LadderSheet, original_);
    EXPECT_EQ(Document().Cursor(), (CursorCell{4, 1}));
    History().Redo();
    EXPECT_EQ(LadderSheet, edited);
    EXPECT_EQ(Document().Cursor(), (CursorCell{5, 1}));
}

TEST_F(SheetDocumentTest, AnEditThatChangesNoRowLeavesNoStep) {
    EXPECT_FALSE(Document().Edit("Nothing", {{0, 3}}, [] { Document().MoveCursor({2, 2}); }));
    EXPECT_EQ(History().Count(), 0);
    EXPECT_EQ(Document().Cursor(), (CursorCell{2, 2}));
}

// What a failing operation changed before it failed stays on the sheet, and can be undone.
TEST_F(SheetDocumentTest, AFailingEditKeepsWhatItChangedAsAStep) {
    EXPECT_THROW(Document().Edit("Half", {{0, 3}},
                                 [] {
                                     SetCell(3, 0, kContact);
                                     SetCell(12, 2, kContact);
                                 }),
                 ListIndexError);
    ASSERT_EQ(History().Count(), 1);
    History().Undo();
    EXPECT_EQ(LadderSheet, original_);
}

TEST_F(SheetDocumentTest, LineCommandsUndoInTheOrderTheyWereMade) {
    PutCursor(0, 1);
    InsertLineCommand();
    PutCursor(0, 0);
    AutoLineCommand();
    PutCursor(0, 3);
    DeleteLineCommand();
    const std::vector<std::string> edited = LadderSheet;
    ASSERT_EQ(History().Count(), 3);
    EXPECT_EQ(LineCount, 3);
    for (int k = 0; k < 3; ++k)
        History().Undo();
    EXPECT_EQ(LadderSheet, original_);
    EXPECT_EQ(LineCount, 3);
    EXPECT_EQ(Document().Cursor(), (CursorCell{0, 1}));
    for (int k = 0; k < 3; ++k)
        History().Redo();
    EXPECT_EQ(LadderSheet, edited);
}

TEST_F(SheetDocumentTest, AMoveByModifierClickIsOneStep) {
    PutCursor(0, 0);
    ModifierClickCommand(PressButton::Left, ShiftKey, false);
    EXPECT_EQ(History().Count(), 0);
    PutCursor(5, 1);
    ModifierClickCommand(PressButton::Left, AltKey, false);
    ASSERT_EQ(History().Count(), 1);
    EXPECT_EQ(History().UndoCaption(), "Move cell");
    EXPECT_EQ(GetCell(5, 1), kContact);
    EXPECT_EQ(GetCell(0, 0), EmptyCellText);
    History().Undo();
    EXPECT_EQ(LadderSheet, original_);
}

TEST_F(SheetDocumentTest, CursorAndPendingKindChangeNoRowAndLeaveNoStep) {
    Document().MoveCursor({7, 3});
    Document().SetPendingKind(ElementKind::FunctionBox);
    EXPECT_EQ(CursorCol, 7);
    EXPECT_EQ(CursorRow, 3);
    EXPECT_EQ(PendingKind, ElementKind::FunctionBox);
    EXPECT_EQ(LadderSheet, original_);
    EXPECT_EQ(History().Count(), 0);
}

// Import is a command that replaces the sheet: undo after it has nothing to take back, and
// neither the imported sheet nor anything else is lost by trying.
TEST_F(SheetDocumentTest, UndoAfterAReplaceHasNothingToUndoAndLosesNothing) {
    PutCursor(2, 2);
    InsertLineCommand();
    InsertLineCommand();
    ASSERT_EQ(History().Count(), 2);
    History().Undo();
    const std::vector<std::string> imported = {RowWith({{0, kContact}, {11, kCoil}})};
    Document().Replace(imported);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(History().CanRedo());
    History().Undo();
    History().Redo();
    EXPECT_EQ(LadderSheet, imported);
    EXPECT_EQ(LineCount, 1);
    // A cursor below the new sheet's last line moves up to it, and edits go on from there.
    EXPECT_EQ(Document().Cursor(), (CursorCell{2, 0}));
    InsertLineCommand();
    History().Undo();
    EXPECT_EQ(LadderSheet, imported);
    EXPECT_EQ(hooks.viewHeights.back(), 2 * RowHeight);
}

class OpenCommandTest : public SheetDocumentTest {
protected:
    void SetUp() override {
        SheetDocumentTest::SetUp();
        ::setenv("TMPDIR", tmp_.path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    TempFolder tmp_;
};

// Open replaces the sheet as one command with a history of its own: neither the steps made
// before it nor the ones undone before it reach the opened sheet.
TEST_F(OpenCommandTest, UndoAndRedoDoNotReachAcrossAnOpen) {
    const std::string file = tmp_ / "two.txt";
    const std::vector<std::string> opened = {RowWith({{3, kContact}}), RowWith({{11, kCoil}})};
    WriteLadderFile(file, opened);
    PutCursor(0, 0);
    DeleteElementCommand();
    PutCursor(0, 1);
    AutoLineCommand();
    History().Undo();
    ASSERT_TRUE(History().CanUndo());
    ASSERT_TRUE(History().CanRedo());

    OpenLadderFile(file);
    EXPECT_EQ(LadderSheet, opened);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_TRUE(History().IsClean());
    History().Redo();
    History().Undo();
    EXPECT_EQ(LadderSheet, opened);
    // The opened sheet's own edits undo and redo as any.
    PutCursor(0, 1);
    AutoLineCommand();
    const std::vector<std::string> edited = LadderSheet;
    History().Undo();
    EXPECT_EQ(LadderSheet, opened);
    History().Redo();
    EXPECT_EQ(LadderSheet, edited);
}

// A file that cannot be opened is no command: the sheet and its history stay as they were.
TEST_F(OpenCommandTest, AFailedOpenKeepsTheSheetAndItsHistory) {
    const std::string file = tmp_ / "bad.txt";
    WriteBytes(file, "xy");
    PutCursor(0, 1);
    AutoLineCommand();
    const std::vector<std::string> edited = LadderSheet;
    EXPECT_THROW(OpenLadderFile(file), StreamReadError);
    EXPECT_EQ(LadderSheet, edited);
    ASSERT_EQ(History().Count(), 1);
    History().Undo();
    EXPECT_EQ(LadderSheet, original_);
}

}  // namespace
}  // namespace vornlet
