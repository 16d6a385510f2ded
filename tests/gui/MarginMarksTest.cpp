// The editor marks each rung in the ladder view's left margin as the user draws: the marks in
// the grabbed pixels, their tool tips, a click on a refused rung's mark, and the marks after
// an edit, undo and redo once the editor has been idle.
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QUndoStack>

#include "MainWindowFixture.h"
#include "SheetBuilder.h"
#include "SheetImage.h"
#include "core/sheet/LadderFile.h"
#include "core/view/RungMarks.h"
#include "gui/app/MainWindow.h"
#include "gui/view/RungMarkCheck.h"

namespace vornlet::test {
namespace {

// A kept rung (line 1), a rewritten one (lines 2 and 3: two contacts side by side) and a
// refused one (lines 4 and 5: a gap in line 5, column 2).
const std::vector<std::string> kEachOutcome = {
    "X000 ~~ (Y000)", "X001 X007 ~~ (Y001)", "X014| X010|", "", "X002 . ~~ (Y002)",
};

constexpr QRgb kAmber = qRgb(230, 150, 0);
constexpr int kWaitMs = 5000;

class MarginMarksTest : public FilesFixture {
protected:
    // The check runs as soon as the event loop is idle: the tests wait for no clock.
    void SetUp() override {
        FilesFixture::SetUp();
        form1().MarkCheck()->SetIdleDelay(0);
    }
    // Opens the sheet from a ladder file, as the user does, and waits for its check.
    void OpenSheet(const std::vector<std::string>& rows) {
        WriteLadderFile(Bytes(Path("marks.txt")), testing::BuildRows(rows));
        form1().LoadFile(Bytes(Path("marks.txt")));
        WaitForCheck();
    }
    void WaitForCheck() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form1().MarkCheck()->Waiting(); }, kWaitMs));
    }
    QImage Grab() { return form1().PaintBox1->grab().toImage(); }
    // The colour of the margin at the middle of a row's top half, clear of its tick.
    static QPoint Margin(int x, int row) { return {x, CellTop(row) + 10}; }
    QString TipAt(QPoint position) {
        QHelpEvent help(QEvent::ToolTip, position, form1().PaintBox1->mapToGlobal(position));
        QCoreApplication::sendEvent(form1().PaintBox1, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(MarginMarksTest, EachRungShowsItsMarkBesideItsLines) {
    OpenSheet(kEachOutcome);
    const QImage image = Grab();
    // Kept: the margin as it was, the tick only.
    for (int x = 0; x <= 22; ++x)
        EXPECT_TRUE(PixelIs(image, x, CellTop(0) + 10, kFace)) << x;
    EXPECT_EQ(CountColour(image, QRect(2, WireY(0), 18, 1), kBlue), 18);
    // Rewritten: an amber bar, x 3 to 5, over both lines, 2 pixels short of each end.
    EXPECT_EQ(CountColour(image, QRect(3, CellTop(1) + 2, 3, 2 * RowHeight - 4), kAmber),
              3 * (2 * RowHeight - 4));
    EXPECT_EQ(CountColour(image, QRect(0, 0, 23, image.height()), kAmber), 3 * (2 * RowHeight - 4));
    EXPECT_TRUE(PixelIs(image, 3, CellTop(1) + 1, kFace));
    EXPECT_TRUE(PixelIs(image, 6, CellTop(2) + 10, kFace));
    // Refused: a red bar twice as wide, x 3 to 8, over lines 4 and 5.
    EXPECT_EQ(CountColour(image, QRect(3, CellTop(3) + 2, 6, 2 * RowHeight - 4), kRed),
              6 * (2 * RowHeight - 4));
    EXPECT_EQ(CountColour(image, QRect(0, 0, 23, image.height()), kRed), 6 * (2 * RowHeight - 4));
    EXPECT_TRUE(PixelIs(image, 9, Margin(0, 4).y(), kFace));
    // Over the bars the ticks stay right of them.
    EXPECT_TRUE(PixelIs(image, 10, WireY(3), kBlue));
}

TEST_F(MarginMarksTest, TipsTellWhyAndTheyShowOnlyBesideMarkedRungs) {
    OpenSheet(kEachOutcome);
    EXPECT_EQ(TipAt(Margin(10, 2)),
              QStringLiteral("Rung at lines 2 to 3: rewritten. The listing differs from the "
                             "drawing's reading and was written to match the diagram."));
    EXPECT_EQ(TipAt(Margin(20, 3)),
              QStringLiteral("Rung at lines 4 to 5: refused: line 5 has a gap: the empty cell in "
                             "column 2 opens the path to its output"));
    // A kept rung, and the cells beside a marked one, have no mark to tell of.
    EXPECT_EQ(form1().PaintBox1->RungMarkAt(Margin(10, 0)), nullptr);
    EXPECT_EQ(form1().PaintBox1->RungMarkAt(Margin(23, 2)), nullptr);
    EXPECT_EQ(form1().PaintBox1->RungMarkAt(Margin(40, 2)), nullptr);
}

TEST_F(MarginMarksTest, AClickOnARefusedRungsMarkPutsTheCursorOnItsCell) {
    OpenSheet(kEachOutcome);
    QTest::mouseClick(form1().PaintBox1, Qt::LeftButton, {}, Margin(5, 3));
    EXPECT_EQ(CursorCol, 1);
    EXPECT_EQ(CursorRow, 4);
    // A click on a rewritten rung's mark is a click in the margin, as it always was.
    QTest::mouseClick(form1().PaintBox1, Qt::LeftButton, {}, Margin(5, 2));
    EXPECT_EQ(CursorCol, 0);
    EXPECT_EQ(CursorRow, 2);
}

TEST_F(MarginMarksTest, MarksFollowEditsUndoAndRedoOnceTheEditorIsIdle) {
    OpenSheet(kEachOutcome);
    QSignalSpy checks(form1().MarkCheck(), &RungMarkCheck::checked);
    // A wire in the gap: the last rung is sound, and its mark goes.
    PressCell(1, 4);
    PressKeys(QKeySequence(Qt::Key_Space));
    ASSERT_TRUE(form1().MarkCheck()->Waiting());
    EXPECT_EQ(CountColour(Grab(), QRect(3, CellTop(3), 6, 2 * RowHeight), kRed),
              6 * (2 * RowHeight - 4));
    WaitForCheck();
    EXPECT_EQ(checks.count(), 1);
    EXPECT_EQ(CountColour(Grab(), QRect(0, 0, 23, Grab().height()), kRed), 0);
    ASSERT_EQ(form1().PaintBox1->RungMarks().size(), 1u);
    EXPECT_EQ(form1().PaintBox1->RungMarks()[0].kind, RungMarkKind::Rewritten);

    form1().UndoStack()->undo();
    WaitForCheck();
    ASSERT_EQ(form1().PaintBox1->RungMarks().size(), 2u);
    EXPECT_EQ(form1().PaintBox1->RungMarks()[1].kind, RungMarkKind::Refused);
    form1().UndoStack()->redo();
    WaitForCheck();
    EXPECT_EQ(form1().PaintBox1->RungMarks().size(), 1u);
}

TEST_F(MarginMarksTest, ABurstOfEditsIsCheckedOnce) {
    OpenSheet(kEachOutcome);
    QSignalSpy checks(form1().MarkCheck(), &RungMarkCheck::checked);
    PressCell(1, 0);
    for (int k = 0; k < 4; ++k)
        form1().FormKeyDown(46);  // Delete: the contact, then nothing more to change
    PressCell(1, 4);
    form1().FormKeyDown(32);  // Space: a wire
    WaitForCheck();
    EXPECT_EQ(checks.count(), 1);
}

// The compiler's lists after a compile are the compile's: no check overwrites them later.
TEST_F(MarginMarksTest, TheCompileRunsAWaitingCheckFirst) {
    OpenSheet({"X000 ~~ (Y000)"});
    PressCell(0, 0);
    form1().FormKeyDown(46);  // the contact goes: a gap
    ASSERT_TRUE(form1().MarkCheck()->Waiting());
    EXPECT_THROW(form1().Compile(), VornletError);
    EXPECT_FALSE(form1().MarkCheck()->Waiting());
    ASSERT_EQ(form1().PaintBox1->RungMarks().size(), 1u);
    EXPECT_EQ(form1().PaintBox1->RungMarks()[0].kind, RungMarkKind::Refused);
}

}  // namespace
}  // namespace vornlet::test
