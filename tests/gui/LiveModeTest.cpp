// Run > Simulate on the real main window, scans driven one by one: power flow painted on the
// ladder view, inputs toggled by clicking contacts and through the input panel, values beside
// timer coils and function boxes, the register grid, and edits refused until Run > Stop.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include "LiveFixture.h"
#include "core/sheet/LadderFile.h"
#include "gui/live/InputPanel.h"
#include "gui/live/TimingChart.h"

namespace vornlet::test {
namespace {

const std::vector<std::string> kHoldingCircuit = HoldingCircuit();

class LiveModeTest : public LiveFixture {
protected:
    void StartSimulation() {
        Live().SetScanClock(false);
        Action("RunSimulate")->trigger();
        ASSERT_TRUE(Live().Active());
    }

    // Whether the image shows value at (x, y) exactly as the painter draws it there.
    static bool ShowsValue(const QImage& image, int x, int y, const std::string& value) {
        SheetCanvas expected(image.width(), image.height());
        DrawLiveValue(expected.Begin(), x, y, value);
        const QImage want = expected.End();
        const QRect area(x, y, image.width() - x, 13);
        return image.copy(area) == want.copy(area);
    }
};

TEST_F(LiveModeTest, HoldingCircuitScanByScan) {
    UseRows(kHoldingCircuit);
    StartSimulation();
    Live().Step();
    QImage image = Painted();
    EXPECT_TRUE(Lit(image, 0, 0, false));
    EXPECT_TRUE(Lit(image, 1, 0, true));  // the closed contact passes
    EXPECT_TRUE(Lit(image, 2, 0, false));
    EXPECT_TRUE(Lit(image, 11, 0, false));
    EXPECT_TRUE(Lit(image, 0, 1, false));
    EXPECT_TRUE(LinkLit(image, 0, 1, false));

    PressCell(0, 0);  // X000 on
    EXPECT_TRUE(Live().Panel()->Box(0)->isChecked());
    Live().Step();
    image = Painted();
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, true)) << col;
    EXPECT_TRUE(Lit(image, 0, 1, true));
    EXPECT_TRUE(LinkLit(image, 0, 1, true));
    EXPECT_TRUE(Lit(image, 1, 1, false));
    EXPECT_TRUE(PixelIs(image, CellLeft(0) + 4, CellTop(0) + 5, kPurple));  // forced
    EXPECT_TRUE(PixelIs(image, CellLeft(1) + 4, CellTop(0) + 5, kFlow));

    PressCell(0, 0);  // X000 off: Y000 holds
    Live().Step();
    image = Painted();
    EXPECT_TRUE(Lit(image, 0, 0, false));
    for (int col = 1; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, true)) << col;
    EXPECT_TRUE(Lit(image, 0, 1, true));
    EXPECT_TRUE(LinkLit(image, 0, 1, true));

    PressCell(1, 0);  // X001 on breaks it
    Live().Step();
    image = Painted();
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, false)) << col;
    EXPECT_TRUE(Lit(image, 0, 1, false));
    EXPECT_TRUE(LinkLit(image, 0, 1, false));
}

// The editor's own view, scrolled far down: a click toggles the contact shown under the
// pointer and the power flow is painted on the rows shown.
TEST_F(LiveModeTest, ScrolledViewPaintsAndTogglesTheRowsShown) {
    std::vector<std::string> rows(3000, EmptyRowText());
    rows.insert(rows.end(), kHoldingCircuit.begin(), kHoldingCircuit.end());
    UseRows(rows);
    StartSimulation();
    QScrollBar* bar = form1().ScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum());
    const int top = bar->value();
    ASSERT_GT(top, 2900);
    QTest::mouseClick(form1().PaintBox1, Qt::LeftButton, {},
                      QPoint(CellLeft(0) + 25, CellTop(3000 - top) + 20));
    EXPECT_TRUE(Live().Panel()->Box(0)->isChecked());
    Live().Step();
    const QImage shown = form1().PaintBox1->grab().toImage();
    EXPECT_TRUE(Lit(shown, 1, 3000 - top, true));
    EXPECT_TRUE(Lit(shown, 0, 3001 - top, true));
    EXPECT_TRUE(Lit(shown, 1, 2999 - top, false));
}

TEST_F(LiveModeTest, TimerValueStandsUnderItsCoilInsideTheRail) {
    UseRows({Line({Contact(ElementKind::NormallyOpen, "X000")},
                  FormatCell(ElementKind::Coil, false, {"T000", "K3"})),
             Line({Contact(ElementKind::NormallyOpen, "T000")},
                  FormatCell(ElementKind::Coil, false, {"Y001"}))});
    StartSimulation();
    QTest::mouseClick(Live().Panel()->Box(0), Qt::LeftButton);
    const int x = CellLeft(ColumnCount - 1) + 13;
    const int rail = CellLeft(ColumnCount);
    for (int scan = 1; scan <= 3; ++scan) {
        Live().Step();
        const QImage image = Painted();
        // Between the coil's arcs, which reach down to the cell's foot, on the lit cell.
        const QRect area(x, CellTop(0) + 28, 30, 13);
        QImage want(area.size(), image.format());
        want.fill(kFlow);
        {
            QPainter painter(&want);
            painter.setFont(SheetFont());
            DrawLiveValue(painter, 0, 0, std::to_string(scan));
        }
        EXPECT_EQ(image.copy(area), want) << scan;
        // Right of the rail the row is bare.
        const QImage beyond = image.copy(rail + 2, CellTop(0), image.width() - rail - 2, RowHeight);
        EXPECT_EQ(beyond, FaceImage(beyond.width(), beyond.height())) << scan;
        EXPECT_TRUE(Lit(image, 0, 1, scan == 3)) << scan;
        EXPECT_TRUE(Lit(image, 11, 1, scan == 3)) << scan;
    }
}

TEST_F(LiveModeTest, FunctionBoxValuesAndRegisterGrid) {
    UseRows({Line({Contact(ElementKind::NormallyOpen, "X000")},
                  FormatCell(ElementKind::FunctionBox, false, {"ADD", "D002", "K5", "D001"}))});
    StartSimulation();
    form1().ToolButton22Click();  // show the register grid
    QTableWidget* grid = form1().StringGrid1;
    Live().Step();
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "0");

    // A double-click on D000+2 and a typed value set the register.
    const QRect place = grid->visualItemRect(grid->item(0, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, place.center());
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits a typed value when it gets to it
    EXPECT_EQ(Live().Simulation()->Image().Word(DeviceType::D, 2), 40);

    PressCell(0, 0);
    Live().Step();
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "45");
    const QImage image = Painted();
    const int x = CellLeft(ColumnCount - 1) + CellWidth + 46;  // right of the box
    EXPECT_TRUE(ShowsValue(image, x, CellTop(0) + 2, "40"));
    EXPECT_TRUE(ShowsValue(image, x, CellTop(0) + 14, ""));  // no value for a constant
    EXPECT_TRUE(ShowsValue(image, x, CellTop(0) + 26, "45"));

    Action("RunStop")->trigger();
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "");
}

TEST_F(LiveModeTest, EditingRefusedWhileLiveAndAllowedAfterStop) {
    UseRows(kHoldingCircuit);
    const std::vector<std::string> before = LadderSheet;
    StartSimulation();
    EXPECT_TRUE(Action("RunStop")->isEnabled());
    PressCell(5, 1);
    QTest::keyClick(&form1(), Qt::Key_Space);
    EXPECT_EQ(form1().statusBar()->currentMessage().toStdString(), LiveMode::kEditRefused);
    PressCell(0, 0);
    QTest::keyClick(&form1(), Qt::Key_Delete);
    Action("Insert")->trigger();
    Action("AutoLine1")->trigger();
    EXPECT_EQ(LadderSheet, before);
    EXPECT_EQ(LineCount, 2);

    Action("RunStop")->trigger();
    EXPECT_FALSE(Live().Active());
    EXPECT_EQ(form1().PaintBox1->Live(), nullptr);
    EXPECT_FALSE(Action("RunSimulate")->isChecked());
    EXPECT_FALSE(Live().Panel()->isVisible());
    PressCell(5, 1);
    QTest::keyClick(&form1(), Qt::Key_Space);
    EXPECT_EQ(GetElementKind(LadderSheet, 1, 5), ElementKind::HorizontalLine);
}

// Undo, redo, cut and paste change the sheet without the core's editing operations, so live
// mode must hold them back too; the history waits untouched until Stop.
TEST_F(LiveModeTest, UndoRedoCutAndPasteWaitWhileLive) {
    UseRows(kHoldingCircuit);
    const std::vector<std::string> before = LadderSheet;
    PressCell(5, 1);
    QTest::keyClick(&form1(), Qt::Key_Space);
    Action("Undo1")->trigger();
    ASSERT_EQ(LadderSheet, before);
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(Contact(ElementKind::NormallyOpen, "X002")));
    StartSimulation();

    Action("Redo1")->trigger();
    PressCell(5, 1);
    Action("Paste1")->trigger();
    PressCell(0, 0);
    Action("Cut1")->trigger();
    EXPECT_EQ(LadderSheet, before);
    EXPECT_EQ(form1().statusBar()->currentMessage().toStdString(), LiveMode::kEditRefused);

    Action("RunStop")->trigger();
    Action("Redo1")->trigger();
    EXPECT_EQ(GetElementKind(LadderSheet, 1, 5), ElementKind::HorizontalLine);
}

// Replacing the whole sheet is an edit too: while live, New, Open, a drop and Import leave the
// sheet, its history and its file name as they were, and ask nothing.
TEST_F(LiveModeTest, NewOpenDropAndImportWaitWhileLive) {
    UseRows(kHoldingCircuit);
    PressCell(5, 1);
    QTest::keyClick(&form1(), Qt::Key_Space);
    const std::vector<std::string> before = LadderSheet;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString other = folder.filePath(QStringLiteral("other.txt"));
    WriteLadderFile(QFile::encodeName(other).toStdString(), {EmptyRowText()});
    StartSimulation();

    ModalAnswers none({});
    Action("ToolButton1")->trigger();
    Action("ToolButton5")->trigger();
    form1().LoadFile(QFile::encodeName(other).toStdString());
    form1().FormDropFiles({other});
    for (QAction* action : form1().findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("Import PLCopen XML..."))
            action->trigger();
    }
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(LadderSheet, before);
    EXPECT_EQ(form1().CurrentFile(), "");
    EXPECT_EQ(form1().UndoStack()->count(), 1);
    EXPECT_EQ(form1().statusBar()->currentMessage().toStdString(), LiveMode::kEditRefused);
}

TEST_F(LiveModeTest, SimulateRefusedAsTheCompileButtonRefuses) {
    UseRows({Cells({Contact(ElementKind::NormallyOpen, "X000"), "", "",
                    FormatCell(ElementKind::Coil, false, {"Y000"})})});
    ModalAnswers answers({ModalAnswers::Click(QMessageBox::Ok)});
    Live().SetScanClock(false);
    Action("RunSimulate")->trigger();
    EXPECT_EQ(answers.Seen().size(), 1u);
    EXPECT_FALSE(Live().Active());
    EXPECT_FALSE(Action("RunSimulate")->isChecked());
    EXPECT_FALSE(Action("RunStop")->isEnabled());
}

TEST_F(LiveModeTest, ResetClearsTheRuntime) {
    UseRows(kHoldingCircuit);
    StartSimulation();
    PressCell(0, 0);
    Live().Step();
    ASSERT_TRUE(Live().Simulation()->Image().Bit(DeviceType::Y, 0));
    QTest::mouseClick(Live().Panel()->ResetButton(), Qt::LeftButton);
    EXPECT_FALSE(Live().Simulation()->Image().Bit(DeviceType::Y, 0));
    EXPECT_FALSE(Live().Panel()->Box(0)->isChecked());
    Live().Step();
    EXPECT_FALSE(Live().Simulation()->Image().Bit(DeviceType::Y, 0));
    EXPECT_TRUE(Lit(Painted(), 11, 0, false));
}

// The chart plots the program's X and Y by default; a high level stands kLevel pixels above
// the low one, each scan kScanWidth pixels wide, the newest at the right.
TEST_F(LiveModeTest, TimingChartPlotsInputsAndOutputsAndExports) {
    UseRows(kHoldingCircuit);
    StartSimulation();
    TimingChart* chart = Live().Chart();
    ASSERT_EQ(chart->Devices().size(), 3u);  // X000, X001, Y000
    Live().Step();
    PressCell(0, 0);
    Live().Step();
    Live().Step();
    QImage image(chart->sizeHint(), QImage::Format_RGB32);
    {
        QPainter canvas(&image);
        canvas.setFont(chart->font());
        chart->Paint(canvas, image.width());
    }
    const int low = chart->RowTop(2) + TimingChart::kBitHeight - 3;
    const int high = low - TimingChart::kLevel;
    // Y000: off in the first of the three scans, on in the two after it.
    EXPECT_TRUE(PixelIs(image, chart->ScanX(0, image.width()), low, kBlue));
    EXPECT_TRUE(PixelIs(image, chart->ScanX(0, image.width()), high, qRgb(255, 255, 255)));
    EXPECT_TRUE(PixelIs(image, chart->ScanX(2, image.width()), high, kBlue));
    EXPECT_TRUE(PixelIs(image, chart->ScanX(2, image.width()), low, qRgb(255, 255, 255)));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("chart.png"));
    const QString svg = folder.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(chart->SavePng(png));
    ASSERT_TRUE(chart->SaveSvg(svg));
    const QImage saved(png);
    EXPECT_EQ(saved.size(), chart->sizeHint());
    EXPECT_EQ(saved.pixel(chart->ScanX(2, image.width()), high) | 0xff000000u, kBlue);
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drawing.readAll().contains("<svg"));
    EXPECT_FALSE(chart->SavePng(folder.filePath(QStringLiteral("missing/chart.png"))));
}

}  // namespace
}  // namespace vornlet::test

namespace vornlet::test {
namespace {

class TimingChartTest : public LiveFixture {
protected:
    void StartSimulation() {
        Live().SetScanClock(false);
        Action("RunSimulate")->trigger();
        ASSERT_TRUE(Live().Active());
    }
};

TEST_F(TimingChartTest, StandsAsWideAsItsPaneWithATimeAxisInScansAndSeconds) {
    UseRows(HoldingCircuit());
    form1().resize(1600, 700);
    StartSimulation();
    TimingChart* chart = Live().Chart();
    for (int scan = 0; scan < 120; ++scan)
        Live().Step();
    QCoreApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(chart->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    // The history of 400 scans is 852 pixels wide; the pane is wider, and the chart fills it.
    ASSERT_GT(scroll->viewport()->width(), chart->sizeHint().width());
    EXPECT_EQ(chart->width(), scroll->viewport()->width());
    EXPECT_EQ(chart->ScanX(119), chart->width() - 4 - TimingChart::kScanWidth);
    std::vector<std::string> marks;
    for (const TimingChart::AxisMark& mark : chart->AxisMarks(chart->width())) {
        marks.push_back(std::to_string(mark.x) + " " + mark.scans.toStdString() + " " +
                        mark.seconds.toStdString());
    }
    const int right = chart->width() - 4;
    EXPECT_EQ(marks, (std::vector<std::string>{std::to_string(right) + " 0 0 s",
                                               std::to_string(right - 100) + " -50 -5 s",
                                               std::to_string(right - 200) + " -100 -10 s"}));
    // Narrower than its history, the pane scrolls.
    form1().resize(500, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->width(), chart->sizeHint().width());
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TimingChartTest, TheDevicesTypedStayChartedWhenTheSimulationStartsAgain) {
    UseRows(HoldingCircuit());
    StartSimulation();
    auto* field = form1().findChild<QLineEdit*>(QStringLiteral("ChartDevices"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("d001 T000 K5 Y000"));
    emit field->editingFinished();
    const std::vector<Operand> chosen = {
        {DeviceType::D, 1}, {DeviceType::T, 0}, {DeviceType::Y, 0}};
    EXPECT_EQ(Live().Chart()->Devices(), chosen);
    Action("RunStop")->trigger();
    StartSimulation();
    EXPECT_EQ(Live().Chart()->Devices(), chosen);
}

}  // namespace
}  // namespace vornlet::test
