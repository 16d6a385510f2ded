// The command window TForm2 driven with QTest: letter conversion, hint line, Enter and the
// buttons, the pending kind's picture, the core's hooks and dragging by the hint line.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "SheetTestAccess.h"
#include "core/base/UiHooks.h"
#include "core/sheet/LadderSheet.h"
#include "gui/command/CommandWindow.h"

namespace vornlet {
namespace {

// Drives TForm2 with simulated keys and mouse, and checks its text, hint line, picture, tip,
// position and visibility. SetUp starts the sheet module and shows the window; a test then usually
// sets a pending kind, types or clicks, and looks at the window or at the cell the command wrote
// into LadderSheet. The pending kind and the sheet lie outside the window and are reached through
// free functions and a global. Picture and tip are expected to follow the kind when the window is
// shown, so tests that change the kind hide the window first and show it again.
const QString kHintY = QStringLiteral("Help:> Y000-255  [SET.RST.PLS.PLF.MC.MCR]");
const QString kHintM = QStringLiteral("Help:> M000-255  [SET.RST.PLS.PLF.MC.MCR]");
const QString kHintX = QStringLiteral("Help:> X000-255  [SET.RST.PLS.PLF.MC.MCR]");

class CommandWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSheetModule();
        form_.ShowCommandWindow();
    }

    QLineEdit& Edit() { return *form_.Edit1(); }
    QString Hint() { return form_.Panel1()->text(); }

    // GoogleTest constructs the fixture before it calls SetUp, so this window already exists,
    // still hidden, when the sheet module starts.
    TForm2 form_;
};

TEST_F(CommandWindowTest, StartsAsABorderlessWindowOnTop) {
    // A window of its own, because SetUp has already shown form_ and the check for a hidden start
    // would fail on it.
    TForm2 fresh;
    EXPECT_FALSE(fresh.isVisible());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("CMD INPUT"));
    EXPECT_EQ(fresh.size(), QSize(336, 49));
    EXPECT_EQ(fresh.pos(), QPoint(415, 518));
    EXPECT_TRUE(fresh.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(fresh.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(fresh.Panel1()->text(), QStringLiteral("Help:>"));
    // Picture 2 is the one the picture table further down expects for NormallyOpen.
    EXPECT_EQ(fresh.ToolButton1Picture(), 2);
    EXPECT_EQ(fresh.Edit1()->size(), QSize(262, 22));
    EXPECT_EQ(fresh.Edit1()->geometry().x(), 23);
    EXPECT_EQ(fresh.ToolButton2()->geometry().x(), 285);
    EXPECT_EQ(fresh.ToolButton3()->geometry().x(), 308);
    EXPECT_TRUE(fresh.Edit1()->font().fixedPitch());
}

// The keys in typed are sent one by one, and text is what the field must hold afterwards. Only
// some letters are converted: mov,d0,d1 becomes Mov,D0,D1, since m and d are on the list while o
// and v are not.
struct TypingCase {
    const char* name;
    const char* typed;
    const char* text;
    const char* hint;  // nullptr: the hint line stays "Help:>"
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingTest : public CommandWindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ConvertsLettersAndShowsTheLastHint) {
    const TypingCase& c = GetParam();
    QTest::keyClicks(&Edit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(Edit().text(), QString::fromLatin1(c.text));
    // The hint left standing is that of the last typed letter that has one. For set,y000 the
    // letters s, t and y each have a hint and Y remains; in mov,d0,d1 the d has none, so M stays.
    EXPECT_EQ(Hint(), c.hint ? QString::fromLatin1(c.hint) : QStringLiteral("Help:>"));
    // After a conversion the caret must stand at the end with nothing selected, or the next key
    // would land in the wrong place or overwrite the text.
    EXPECT_EQ(Edit().cursorPosition(), Edit().text().size());
    EXPECT_FALSE(Edit().hasSelectedText());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypingTest,
    ::testing::Values(
        TypingCase{"OutputInstruction", "set,y000", "SET,Y000",
                   "Help:> Y000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"UpperCaseKeepsHintOfY", "SET,Y000", "SET,Y000",
                   "Help:> Y000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"FunctionBoxInMixedCase", "mov,d0,d1", "Mov,D0,D1",
                   "Help:> M000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"SetValue", "k10", "K10", nullptr},
        TypingCase{"TimerHint", "t000,k10", "T000,K10",
                   "Help:> T000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"CounterHintLowerCase", "c5", "C5", "Help:> C000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"StateHint", "s9", "S9", "Help:> S000-255  [SET.RST.PLS.PLF.MC.MCR]"},
        TypingCase{"UnlistedLettersStay", "abghijnoquvwz", "abghijnoquvwz", nullptr},
        TypingCase{"EveryListedLetter", "xymstcerplfkd", "XYMSTCERPLFKD",
                   "Help:> C000-255  [SET.RST.PLS.PLF.MC.MCR]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandWindowTest, TypingInTheMiddleLeavesTheCaretAtTheEnd) {
    QTest::keyClicks(&Edit(), QStringLiteral("000"));
    Edit().setCursorPosition(0);
    QTest::keyClicks(&Edit(), QStringLiteral("x"));
    EXPECT_EQ(Edit().text(), QStringLiteral("X000"));
    // A plain line edit would leave the caret at 1, right behind the new letter. Here the
    // conversion moves it to 4, behind the whole text.
    EXPECT_EQ(Edit().cursorPosition(), 4);
    EXPECT_EQ(Hint(), kHintX);
}

TEST_F(CommandWindowTest, PastedAndProgramTextIsConvertedWithoutHint) {
    // A typed y first sets a hint of its own. If the inserted x001 or the mc,m1 set by the program
    // gave hints, the line would change to that of X or M.
    QTest::keyClicks(&Edit(), QStringLiteral("y"));
    Edit().clear();
    Edit().insert(QStringLiteral("x001"));
    EXPECT_EQ(Edit().text(), QStringLiteral("X001"));
    EXPECT_EQ(Hint(), kHintY);
    SetCommandText("mc,m1");
    EXPECT_EQ(Edit().text(), QStringLiteral("MC,M1"));
    EXPECT_EQ(Edit().cursorPosition(), 5);
    EXPECT_EQ(CommandText(), "MC,M1");
    EXPECT_EQ(Hint(), kHintY);
}

TEST_F(CommandWindowTest, PastingWithTheKeyboardGivesNoHint) {
    QGuiApplication::clipboard()->setText(QStringLiteral("x001"));
    QTest::keyClick(&Edit(), Qt::Key_V, Qt::ControlModifier);
    // The paste has no effect where the platform offers no clipboard, and then there is nothing to
    // check.
    if (Edit().text().isEmpty())
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(Edit().text(), QStringLiteral("X001"));
    // x is a hint letter, but with Control held it is the shortcut for cutting and must not count
    // as typed.
    QTest::keyClick(&Edit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Hint(), QStringLiteral("Help:>"));
}

TEST_F(CommandWindowTest, EnterWithEmptyTextDoesNothing) {
    // A horizontal line needs no text: RunButtonRunsWhateverTheText places one with the field
    // empty. An Enter that got through to the interpreter would therefore show in cell 0,0.
    PutPendingKind(ElementKind::HorizontalLine);
    QTest::keyClick(&Edit(), Qt::Key_Return);
    // Return and the keypad's Enter are two different key codes in Qt, so both are tried.
    QTest::keyClick(&Edit(), Qt::Key_Enter);
    EXPECT_EQ(GetElementKind(LadderSheet, 0, 0), ElementKind::Empty);
    EXPECT_TRUE(form_.isVisible());
}

TEST_F(CommandWindowTest, EnterWithTextRunsTheInterpreter) {
    PutPendingKind(ElementKind::NormallyOpen);
    QTest::keyClicks(&Edit(), QStringLiteral("x000"));
    QTest::keyClick(&Edit(), Qt::Key_Return);
    EXPECT_EQ(GetCell(0, 0), "4@0&0@X000&0&0&0@0");
    EXPECT_FALSE(form_.isVisible());
    EXPECT_TRUE(Edit().text().isEmpty());
    // Running the command clears the text and hides the window, but the hint from the typed x
    // stays.
    EXPECT_EQ(Hint(), kHintX);
}

TEST_F(CommandWindowTest, OtherKeysDoNothing) {
    PutPendingKind(ElementKind::NormallyOpen);
    QTest::keyClicks(&Edit(), QStringLiteral("x7"));
    // Kind and text are ready to run at this point, so a key wrongly taken for Enter would place
    // an element and hide the window.
    QTest::keyClick(&Edit(), Qt::Key_F2);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(Edit().text(), QStringLiteral("X7"));
    EXPECT_EQ(GetElementKind(LadderSheet, 0, 0), ElementKind::Empty);
}

// Escape closes the window as its close button does: nothing placed, the text kept.
TEST_F(CommandWindowTest, EscapeClosesWithoutAChange) {
    PutPendingKind(ElementKind::NormallyOpen);
    QTest::keyClicks(&Edit(), QStringLiteral("x7"));
    // The spy is connected before the key is pressed and expects exactly one signal for one
    // closing.
    QSignalSpy dismissed(&form_, &TForm2::dismissed);
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(Edit().text(), QStringLiteral("X7"));
    // Comparing the whole sheet with a single empty row also catches a change in some other cell
    // or an added row.
    EXPECT_EQ(LadderSheet, std::vector<std::string>{EmptyRowText()});
}

TEST_F(CommandWindowTest, RunButtonRunsWhateverTheText) {
    PutPendingKind(ElementKind::HorizontalLine);
    QTest::mouseClick(form_.ToolButton2(), Qt::LeftButton);
    EXPECT_EQ(GetElementKind(LadderSheet, 0, 0), ElementKind::HorizontalLine);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(CommandWindowTest, CloseButtonHidesAndKeepsTheText) {
    QTest::keyClicks(&Edit(), QStringLiteral("m5"));
    QTest::mouseClick(form_.ToolButton3(), Qt::LeftButton);
    EXPECT_FALSE(form_.isVisible());
    // Unlike a command that ran, closing keeps the text, and showing the window again must clear
    // neither the text nor the hint.
    form_.ShowCommandWindow();
    EXPECT_EQ(Edit().text(), QStringLiteral("M5"));
    EXPECT_EQ(Hint(), kHintM);
}

TEST_F(CommandWindowTest, PictureFollowsThePendingKindOnShowing) {
    using K = ElementKind;
    const std::pair<K, int> cases[] = {{K::NormallyOpen, 2},
                                       {K::NormallyClosed, 3},
                                       {K::RisingEdge, 12},
                                       {K::FallingEdge, 11},
                                       {K::Coil, 8},
                                       {K::OutputInstruction, 9},
                                       {K::CompareEqual, 36},
                                       {K::CompareGreater, 37},
                                       {K::CompareLess, 38},
                                       {K::CompareNotEqual, 39},
                                       {K::CompareLessEqual, 40},
                                       {K::CompareGreaterEqual, 41},
                                       {K::FunctionBox, 42}};
    for (const auto& [kind, picture] : cases) {
        form_.hide();
        PutPendingKind(kind);
        form_.ShowCommandWindow();
        EXPECT_EQ(form_.ToolButton1Picture(), picture) << "kind " << static_cast<int>(kind);
    }
    // A kind read from a file may lie outside the table: 17 and -1 stand for those.
    for (const int other : {0, 1, 3, 17, -1}) {
        form_.hide();
        PutPendingKind(KindOf(other));
        form_.ShowCommandWindow();
        // Kinds without a picture of their own, whether known or outside the table, get 42, the
        // picture of FunctionBox.
        EXPECT_EQ(form_.ToolButton1Picture(), 42) << "kind " << other;
    }
}

// The edit field's tip says what the pending kind takes; a kind that is not typed leaves it.
TEST_F(CommandWindowTest, EditTipFollowsThePendingKindOnShowing) {
    using K = ElementKind;
    const std::pair<K, const char*> cases[] = {
        {K::NormallyOpen, "device, e.g. X000"},
        {K::Coil, "device, e.g. Y000, or T000,K10"},
        {K::OutputInstruction, "instruction,device, e.g. SET,Y000"},
        {K::CompareLess, "two values, e.g. D000,K10"},
        {K::FunctionBox, "instruction,operands, e.g. MOV,D000,D001"},
        {K::HorizontalLine, "instruction,operands, e.g. MOV,D000,D001"},
        {KindOf(17), "instruction,operands, e.g. MOV,D000,D001"},
    };
    // The last two cases expect the same tip as FunctionBox right before them, so a tip that is
    // left alone passes. Keep them behind that case; after CompareLess the tip left standing would
    // be another one.
    for (const auto& [kind, tip] : cases) {
        form_.hide();
        PutPendingKind(kind);
        form_.ShowCommandWindow();
        EXPECT_EQ(Edit().toolTip(), QString::fromLatin1(tip)) << static_cast<int>(kind);
    }
}

TEST_F(CommandWindowTest, HideHookHidesTheWindow) {
    // The call names no window, so it reaches form_ only through the hook that the window has set
    // up.
    HideCommandWindow();
    EXPECT_FALSE(form_.isVisible());
}

class DragTest : public CommandWindowTest, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(DragTest, HintLineDragsTheWindowWhileTheButtonIsHeld) {
    const QPoint start = form_.pos();
    QLabel* panel = form_.Panel1();
    QTest::mousePress(panel, GetParam(), Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(panel, QPoint(60, 30));
    // The window moves by the pointer's way since the press: from (10, 10) to (60, 30) is 50 right
    // and 20 down.
    EXPECT_EQ(form_.pos(), start + QPoint(50, 20));
    // Positions on the panel are taken in the window that has moved meanwhile: the pointer
    // is now 45 right of and 10 below where it was pressed.
    QTest::mouseMove(panel, QPoint(5, 0));
    // The panel now lies 50 right and 20 down, so (5, 0) on it is (55, 20) from the start; less
    // the press point (10, 10) that gives (45, 10).
    EXPECT_EQ(form_.pos(), start + QPoint(45, 10));
    QTest::mouseRelease(panel, GetParam(), Qt::NoModifier, QPoint(5, 0));
    QTest::mouseMove(panel, QPoint(100, 20));
    // After the release a move must leave the window where it is.
    EXPECT_EQ(form_.pos(), start + QPoint(45, 10));
}

INSTANTIATE_TEST_SUITE_P(Buttons, DragTest,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // button's number serves as the name: 1, 2 and 4 for left, right and
                             // middle.
                             return std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace vornlet
