// Run > Monitor controller... against a real vornlet-plc started by the test on ports the
// system picks: a program sent from the STL view, X000 toggled by clicking its contact (a
// Modbus coil write), Y000 lit on the diagram from the polled image; the controller stopped,
// marked lost, started again on the same port, and monitoring taken up again by itself. And
// the status bar's note of the program the controller runs, updated at every poll.
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <memory>

#include "LiveFixture.h"
#include "core/compiler/ListingGrid.h"
#include "gui/live/InputPanel.h"
#include "gui/live/MonitorDialog.h"
#include "gui/live/TimingChart.h"
#include "net/monitor/ControllerMonitor.h"

namespace vornlet::test {
namespace {

// Generous: the machine may be loaded; every wait ends as soon as its condition holds.
constexpr int kWaitMs = 30000;

constexpr const char* kRunsNone = "The controller runs no program";
constexpr const char* kRunsListing = "The controller runs this diagram's listing";
constexpr const char* kRunsAnother = "The controller runs another program";

class MonitorModeTest : public LiveFixture {
protected:
    void TearDown() override {
        LiveFixture::TearDown();
        StopController();
    }

    // vornlet-plc with a program port the system picks and the given Modbus port (0: picked).
    void StartController(int modbusPort = 0) {
        plc_ = std::make_unique<QProcess>();
        log_.clear();
        QObject::connect(plc_.get(), &QProcess::readyReadStandardOutput,
                         [this] { log_ += QString::fromLatin1(plc_->readAllStandardOutput()); });
        plc_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        plc_->start(
            QStringLiteral(VORNLET_PLC_PATH),
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--modbus-port"),
             QString::number(modbusPort), QStringLiteral("--scan-ms"), QStringLiteral("20")});
        const QRegularExpression ready(
            QStringLiteral("port (\\d+) for programs, Modbus TCP on port (\\d+)"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.match(log_).hasMatch(); }, kWaitMs))
            << log_.toStdString();
        programPort_ = ready.match(log_).captured(1);
        modbusPort_ = ready.match(log_).captured(2).toInt();
    }

    void StopController() {
        if (!plc_)
            return;
        plc_->kill();
        plc_->waitForFinished(kWaitMs);
        plc_.reset();
    }

    // The STL view's Send of the current listing to the controller's program port.
    void SendListing() {
        form3().HostEdit->setText(QStringLiteral("127.0.0.1"));
        form3().PortEdit->setText(programPort_);
        const int taken = static_cast<int>(log_.count(QStringLiteral("took a program")));
        form3().SendListing();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form3().TcpClient1 == nullptr; }, kWaitMs));
        ASSERT_TRUE(form3().ResultText().contains(QStringLiteral("lines sent to 127.0.0.1")))
            << form3().ResultText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return log_.count(QStringLiteral("took a program")) == taken + 1; }, kWaitMs))
            << log_.toStdString();
    }

    // Run > Monitor controller... with the dialog answered: this controller's Modbus port.
    void StartMonitoring() {
        ModalAnswers answers({[this](QWidget& dialog) {
            auto& ask = static_cast<MonitorDialog&>(dialog);
            asked_.push_back({ask.HostEdit->text(), ask.PortBox->value()});
            ask.HostEdit->setText(QStringLiteral("127.0.0.1"));
            ask.PortBox->setValue(modbusPort_);
            ask.accept();
        }});
        Action("RunMonitor")->trigger();
        ASSERT_NE(Live().Monitoring(), nullptr);
    }

    QString Monitoring() const {
        return QStringLiteral("Monitoring 127.0.0.1 port %1").arg(modbusPort_);
    }

    bool LinkShows(const QString& text) {
        return QTest::qWaitFor([&] { return Live().LinkLabel()->text() == text; }, kWaitMs);
    }

    // The status bar's note of the program the controller runs, shown within the wait.
    bool ProgramShows(const char* text) {
        return QTest::qWaitFor(
            [&] {
                return !Live().ProgramLabel()->isHidden() &&
                       Live().ProgramLabel()->text() == QString::fromLatin1(text);
            },
            kWaitMs);
    }

    bool Y000Becomes(bool lit) {
        return QTest::qWaitFor([&] { return static_cast<bool>(Lit(Painted(), 11, 0, lit)); },
                               kWaitMs);
    }

    std::unique_ptr<QProcess> plc_;
    QString log_;
    QString programPort_;
    int modbusPort_ = 0;
    std::vector<std::pair<QString, int>> asked_;  // what the dialog showed when it opened
};

TEST_F(MonitorModeTest, ShowsTheControllerThroughLossAndReturn) {
    UseRows(HoldingCircuit());
    StartController();
    form1().ToolButton18Click();  // compile
    SendListing();
    StartMonitoring();
    ASSERT_TRUE(LinkShows(Monitoring()));
    EXPECT_TRUE(ProgramShows(kRunsListing));
    EXPECT_EQ(Live().Chart()->Devices().size(), 3u);  // X000, X001, Y000
    EXPECT_TRUE(Lit(Painted(), 1, 0, true));          // the closed contact X001 passes
    EXPECT_TRUE(Lit(Painted(), 11, 0, false));

    PressCell(0, 0);  // X000 on: its coil written
    ASSERT_TRUE(Y000Becomes(true));
    QImage image = Painted();
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, true)) << col;
    EXPECT_TRUE(LinkLit(image, 0, 1, true));
    EXPECT_TRUE(PixelIs(image, CellLeft(0) + 4, CellTop(0) + 5, kPurple));  // written here
    EXPECT_TRUE(Live().Panel()->Box(0)->isChecked());

    PressCell(0, 0);  // X000 off: Y000 holds
    ControllerMonitor& monitor = *Live().Monitoring();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !monitor.Images().Image().Bit(DeviceType::X, 0) && Lit(Painted(), 0, 0, false);
        },
        kWaitMs));
    EXPECT_TRUE(Lit(Painted(), 11, 0, true));
    EXPECT_FALSE(Live().Panel()->Box(0)->isChecked());

    StopController();
    ASSERT_TRUE(LinkShows(QString::fromLatin1(LiveMode::kControllerLost)));
    EXPECT_TRUE(Lit(Painted(), 11, 0, false));  // a lost controller's image is not shown
    EXPECT_TRUE(Live().Active());

    StartController(modbusPort_);  // the same Modbus port, a fresh program port
    ASSERT_TRUE(LinkShows(Monitoring()));
    SendListing();
    EXPECT_TRUE(Lit(Painted(), 11, 0, false));  // a fresh controller: every device zero
    PressCell(0, 0);
    EXPECT_TRUE(Y000Becomes(true));

    Action("RunStop")->trigger();
    EXPECT_FALSE(Live().Active());
    EXPECT_FALSE(Live().LinkLabel()->isVisible());
    EXPECT_TRUE(Action("RunMonitor")->isEnabled());
}

// A register typed into the grid and an input ticked in the panel are written to the
// controller, and the grid shows the result from the polled image; Reset stays off and the
// sheet refuses edits while monitoring.
TEST_F(MonitorModeTest, RegisterWrittenEditsRefusedResetOff) {
    UseRows({Line({Contact(ElementKind::NormallyOpen, "X000")},
                  FormatCell(ElementKind::FunctionBox, false, {"ADD", "D002", "K5", "D001"}))});
    const std::vector<std::string> before = LadderSheet;
    StartController();
    form1().ToolButton18Click();
    SendListing();
    StartMonitoring();
    ASSERT_TRUE(LinkShows(Monitoring()));
    EXPECT_FALSE(Live().Panel()->ResetButton()->isEnabled());
    EXPECT_FALSE(Action("RunSimulate")->isEnabled());

    form1().ToolButton22Click();  // show the register grid
    QTableWidget* grid = form1().StringGrid1;
    grid->item(0, 2)->setText(QStringLiteral("40"));  // as a double-click and typing commit
    QTest::mouseClick(Live().Panel()->Box(0), Qt::LeftButton);  // X000 on from the panel
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return grid->item(0, 1)->text() == QStringLiteral("45"); }, kWaitMs));
    EXPECT_EQ(grid->item(0, 2)->text().toStdString(), "40");

    PressCell(5, 0);
    QTest::keyClick(&form1(), Qt::Key_Delete);
    EXPECT_EQ(form1().statusBar()->currentMessage().toStdString(), LiveMode::kEditRefused);
    EXPECT_EQ(LadderSheet, before);

    Action("RunStop")->trigger();
    EXPECT_TRUE(Live().Panel()->ResetButton()->isEnabled());
    EXPECT_TRUE(Action("RunSimulate")->isEnabled());
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "");
}

// A restarted controller runs no program: an input written lights its contact, and neither its
// coil nor any wire, as the controller's Y000 stays off. A Send of the diagram's listing, then
// of another one (its coil edited in the STL view), shows at the next poll without monitoring
// anew; the coil shows the controller's Y000 where the diagram would power it. The dialog
// keeps what was typed.
TEST_F(MonitorModeTest, TellsPollByPollWhichProgramTheControllerRuns) {
    UseRows(HoldingCircuit());
    StartController();
    form1().ToolButton18Click();
    StartMonitoring();
    ASSERT_TRUE(LinkShows(Monitoring()));
    ASSERT_TRUE(ProgramShows(kRunsNone));
    ControllerMonitor& monitor = *Live().Monitoring();

    PressCell(0, 0);  // X000 on: its coil written
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return monitor.Images().Image().Bit(DeviceType::X, 0) && Lit(Painted(), 0, 0, true);
        },
        kWaitMs));
    EXPECT_FALSE(monitor.Images().Image().Bit(DeviceType::Y, 0));
    QImage image = Painted();
    EXPECT_TRUE(Lit(image, 1, 0, true));  // X001 is off: the closed contact passes
    for (int col = 2; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, false)) << col;  // the wires, and the coil Y000
    // The link up from the contact Y000, below the lit cell X000.
    EXPECT_TRUE(PixelIs(image, CellLeft(0) + 49, WireY(1) - 6, kFace));
    EXPECT_TRUE(Lit(image, 0, 1, false));  // the contact Y000

    SendListing();
    ASSERT_TRUE(ProgramShows(kRunsListing));
    ASSERT_TRUE(Y000Becomes(true));  // the inputs stay as written: X000 is still on
    image = Painted();
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, true)) << col;
    EXPECT_TRUE(PixelIs(image, CellLeft(0) + 49, WireY(1) - 6, kFlow));

    QAbstractItemModel* grid = form3().StringGrid2->model();
    int out = 1;
    while (StatementGrid().Cell(1, out) != "OUT")
        ++out;
    ASSERT_TRUE(grid->setData(grid->index(out - 1, 2), QStringLiteral("Y001")));
    SendListing();
    ASSERT_TRUE(ProgramShows(kRunsAnother));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return monitor.Images().Image().Bit(DeviceType::Y, 1); }, kWaitMs));
    EXPECT_FALSE(monitor.Images().Image().Bit(DeviceType::Y, 0));
    image = Painted();
    EXPECT_TRUE(Lit(image, 0, 0, true));
    EXPECT_TRUE(Lit(image, 1, 0, true));
    for (int col = 2; col < ColumnCount; ++col)
        EXPECT_TRUE(Lit(image, col, 0, false)) << col;  // the diagram would power Y000 here

    Action("RunStop")->trigger();
    EXPECT_FALSE(Live().ProgramLabel()->isVisible());
    StartMonitoring();  // the same controller, from the start: it runs the edited listing
    ASSERT_TRUE(ProgramShows(kRunsAnother));
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[0], std::make_pair(QStringLiteral("127.0.0.1"), 1502));
    EXPECT_EQ(asked_[1], std::make_pair(QStringLiteral("127.0.0.1"), modbusPort_));
}

// A controller lost says nothing of its program; the label comes back with the controller.
TEST_F(MonitorModeTest, ALostControllerTellsNoProgram) {
    UseRows(HoldingCircuit());
    StartController();
    form1().ToolButton18Click();
    SendListing();
    StartMonitoring();
    ASSERT_TRUE(ProgramShows(kRunsListing));
    StopController();
    ASSERT_TRUE(LinkShows(QString::fromLatin1(LiveMode::kControllerLost)));
    EXPECT_TRUE(Live().ProgramLabel()->isHidden());
    StartController(modbusPort_);  // restarted: every device zero, no program
    EXPECT_TRUE(ProgramShows(kRunsNone));
}

}  // namespace
}  // namespace vornlet::test
