// Program > Verify... on the real main window: the invariant file beside the program, the
// proofs of a drawn interlock (holds, fails, a column error), and a counterexample played in
// live mode into the state that breaks its invariant.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "LiveFixture.h"
#include "core/live/LiveSimulation.h"
#include "core/proof/Invariant.h"
#include "core/proof/InvariantFile.h"
#include "core/sheet/LadderFile.h"
#include "gui/app/VerifyWindow.h"
#include "gui/live/InputPanel.h"
#include "gui/live/TimingChart.h"

namespace vornlet::test {
namespace {

std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// X000 starts Y000 and X001 stops it; Y000 holds itself. X001 lights Y001 while Y000 is off.
std::vector<std::string> Interlock() {
    std::vector<std::string> rows = HoldingCircuit();
    rows.push_back(Line(
        {Contact(ElementKind::NormallyOpen, "X001"), Contact(ElementKind::NormallyClosed, "Y000")},
        FormatCell(ElementKind::Coil, false, {"Y001"})));
    return rows;
}

const char* const kHolds = "!(Y000 & Y001)";
const char* const kFails = "Y000 -> X000";  // broken once X000 is let go
const char* const kBad = "Y000 & (X001";

class VerifyWindowTest : public LiveFixture {
protected:
    void SetUp() override {
        LiveFixture::SetUp();
        ASSERT_TRUE(folder_.isValid());
        file_ = QFile::encodeName(folder_.filePath(QStringLiteral("prog.txt"))).toStdString();
        props_ = proof::InvariantFileName(file_);
        UseRows(Interlock());
    }

    // The program saved and opened again, with this invariant file beside it.
    void OpenWith(const std::string& props) {
        WriteLadderFile(file_, LadderSheet);
        std::ofstream(props_, std::ios::binary) << props;
        form1().LoadFile(file_);
    }

    VerifyWindow& Window() {
        Action("Verify1")->trigger();
        VerifyWindow* window = form1().VerifyView();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        return *window;
    }

    static QString Cell(VerifyWindow& window, int row, int column) {
        const QTableWidgetItem* item = window.Table()->item(row, column);
        return item == nullptr ? QStringLiteral("(none)") : item->text();
    }

    static void Click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir folder_;
    std::string file_;
    std::string props_;
};

TEST_F(VerifyWindowTest, InvariantFileBesideTheProgramRoundTrips) {
    OpenWith("# interlock\n\n!(Y000 & Y001)\r\n  \nY000 -> X000");
    EXPECT_EQ(form1().Invariants(), (std::vector<std::string>{kHolds, kFails}));
    VerifyWindow& window = Window();
    ASSERT_EQ(window.Table()->rowCount(), 2);
    EXPECT_EQ(Cell(window, 0, 0), QString::fromLatin1(kHolds));
    EXPECT_EQ(Cell(window, 1, 0), QString::fromLatin1(kFails));

    // A new row typed in goes to the file at once, UTF-8, one invariant a line.
    Click(window.findChild<QPushButton*>(QStringLiteral("AddInvariant")));
    ASSERT_EQ(window.Table()->rowCount(), 3);
    auto* editor = window.Table()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("C000 >= 10 | !X003"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate hands the text over on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(FileBytes(props_), "!(Y000 & Y001)\nY000 -> X000\nC000 >= 10 | !X003\n");

    window.Table()->setCurrentCell(0, 0);
    Click(window.findChild<QPushButton*>(QStringLiteral("RemoveInvariant")));
    EXPECT_EQ(FileBytes(props_), "Y000 -> X000\nC000 >= 10 | !X003\n");

    // Saving the program keeps them; another editor opens them again.
    ASSERT_TRUE(form1().SaveFile());
    RestartEditor();
    form1().LoadFile(file_);
    EXPECT_EQ(form1().Invariants(), (std::vector<std::string>{kFails, "C000 >= 10 | !X003"}));
    EXPECT_EQ(Window().Table()->rowCount(), 2);

    // A new program has none, and writes no file for them.
    form1().NewFile();
    EXPECT_TRUE(form1().Invariants().empty());
    EXPECT_EQ(form1().VerifyView()->Table()->rowCount(), 0);
}

TEST_F(VerifyWindowTest, AnUnreadableInvariantFileIsToldAndLeftAsItIs) {
    WriteLadderFile(file_, LadderSheet);
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(QByteArray::fromStdString(props_))));
    form1().LoadFile(file_);
    EXPECT_TRUE(form1().Invariants().empty());
    const QString told = Window().Violation()->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot open file ") +
                                QFile::decodeName(QByteArray::fromStdString(props_))))
        << told.toStdString();
    EXPECT_TRUE(
        told.endsWith(QStringLiteral("; the file stays as it is until the invariants are changed")))
        << told.toStdString();
    // Saving the program does not try to write over it.
    ASSERT_TRUE(form1().SaveFile());
    EXPECT_TRUE(QFileInfo(QFile::decodeName(QByteArray::fromStdString(props_))).isDir());
}

TEST_F(VerifyWindowTest, RunShowsHoldsFailsAndTheColumnOfABadInvariant) {
    OpenWith(std::string(kHolds) + '\n' + kFails + '\n' + kBad + '\n');
    VerifyWindow& window = Window();
    Click(window.findChild<QPushButton*>(QStringLiteral("RunInvariants")));
    const int result = VerifyWindow::kResultColumn;
    EXPECT_EQ(Cell(window, 0, result), QStringLiteral("holds"));
    EXPECT_EQ(Cell(window, 1, result), QStringLiteral("fails after scan 1 (2 scans at 100 ms)"));
    QString bad;
    try {
        proof::Invariant::Parse(kBad);
    } catch (const proof::InvariantError& error) {
        EXPECT_EQ(error.Column(), 13);
        bad = QString::fromLatin1(error.what());
    }
    EXPECT_TRUE(bad.startsWith(QStringLiteral("column 13: "))) << bad.toStdString();
    EXPECT_EQ(Cell(window, 2, result), bad);

    // Only a failing invariant has a counterexample to play.
    for (const auto& [row, playable] : {std::pair{0, false}, {1, true}, {2, false}}) {
        window.Table()->setCurrentCell(row, 0);
        EXPECT_EQ(window.PlayButton()->isEnabled(), playable) << row;
    }
    // A change of the diagram forgets every result; undoing it too.
    window.Table()->setCurrentCell(1, 0);
    PressCell(1, 2);
    Type("ToolButton3", "X002");  // Y001 waits for X002 instead of Y000 being off
    ASSERT_EQ(CellRow(LadderSheet[2])[1].OperandText(0), "X002");
    EXPECT_EQ(Cell(window, 1, result), QString());
    EXPECT_FALSE(window.PlayButton()->isEnabled());
    Click(window.findChild<QPushButton*>(QStringLiteral("RunInvariants")));
    EXPECT_EQ(Cell(window, 1, result), QStringLiteral("fails after scan 1 (2 scans at 100 ms)"));
    form1().UndoStack()->undo();
    EXPECT_EQ(Cell(window, 1, result), QString());
    Click(window.findChild<QPushButton*>(QStringLiteral("RunInvariants")));
    // An edit of a row forgets its result.
    window.Table()->item(0, 0)->setText(QStringLiteral("!Y001"));
    EXPECT_EQ(Cell(window, 0, result), QString());
}

TEST_F(VerifyWindowTest, PlayLeadsTheSimulationIntoTheViolatingState) {
    OpenWith(std::string(kFails) + '\n');
    VerifyWindow& window = Window();
    Click(window.findChild<QPushButton*>(QStringLiteral("RunInvariants")));
    window.Table()->setCurrentCell(0, 0);
    Click(window.PlayButton());

    ASSERT_TRUE(Live().Active());
    const LiveSimulation* simulation = Live().Simulation();
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(simulation->ScanCount(), 2);
    EXPECT_EQ(simulation->ScanMs(), 100);
    EXPECT_FALSE(proof::Invariant::Parse(kFails).HoldsIn(simulation->Image()));
    // The chart holds the way: X000 on in the first scan and off in the second.
    ASSERT_EQ(simulation->History().size(), 2U);
    EXPECT_TRUE(simulation->History()[0].Bit(DeviceType::X, 0));
    EXPECT_TRUE(simulation->History()[0].Bit(DeviceType::Y, 0));
    EXPECT_FALSE(simulation->History()[1].Bit(DeviceType::X, 0));
    EXPECT_TRUE(simulation->History()[1].Bit(DeviceType::Y, 0));
    EXPECT_EQ(window.Violation()->text(), QStringLiteral("After scan 1: X000=0 Y000=1"));

    // The simulation stands in that state: the scan clock does not move it on.
    QTest::qWait(250);
    EXPECT_EQ(simulation->ScanCount(), 2);

    // Playing again starts afresh.
    Click(window.PlayButton());
    EXPECT_EQ(Live().Simulation()->ScanCount(), 2);
}

}  // namespace
}  // namespace vornlet::test
