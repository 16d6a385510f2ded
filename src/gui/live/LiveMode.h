// Live mode of the main window: Run > Simulate compiles the diagram and runs it on the
// controller's runtime, scan by scan on a clock; Run > Monitor controller... compiles it and
// watches a running controller's image over Modbus TCP. Either shows power flow and values on
// the ladder view and the D registers in the register grid; the sheet refuses edits until
// Run > Stop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/compiler/Listing.h"
#include "core/live/LiveSimulation.h"
#include "core/plc/ProgramStamp.h"
#include "core/plc/Simulation.h"
#include "paint/view/LiveOverlay.h"

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;

namespace vornlet {

class ControllerMonitor;
class InputPanel;
class LadderView;
class TimingChart;

// The parts of the main window that live mode works with.
struct LiveWindow {
    QMainWindow& window;
    LadderView* view;
    QTableWidget* registers;  // D000 +0 ... +15, rows labelled D000, D010, ...
    QToolBar* toolbar;
    // The compile button's command, returning the listing: throws, after showing why, when the
    // diagram is refused.
    std::function<Listing()> compile;
};

class LiveMode : public QObject, public LiveOverlay {
    Q_OBJECT

public:
    // Adds Simulate, Monitor controller... and Stop to the window's Run menu and Simulate to
    // its toolbar.
    explicit LiveMode(LiveWindow window);
    ~LiveMode() override;

    bool Active() const { return source_ != nullptr; }
    // Compiles as the compile button does (a refusal shows its error and stays in editing),
    // then enters live mode with a fresh runtime.
    void Simulate();
    // Asks host and port (the last ones of this run, at first 127.0.0.1 and 1502), then
    // monitors that controller.
    void AskMonitor();
    // Compiles as Simulate does, then enters live mode on the controller's polled image; the
    // status bar tells, poll by poll, whether the controller runs the diagram's listing.
    void Monitor(const QString& host, quint16 port);
    void Stop();
    // One scan, as each tick of the scan clock runs it.
    void Step();
    // Simulates afresh at this scan time, the inputs set as the steps say before each of the
    // scans, and holds there, the scan clock stopped: the chart shows the way into the state.
    // False when the diagram is refused, or live mode runs and cannot be left (monitoring).
    bool Play(const std::vector<InputStep>& steps, int scans, int scanMs);
    void Reset();
    // Whether live mode scans on its clock; off, only Step scans (the tests drive it so).
    void SetScanClock(bool running);

    LiveSimulation* Simulation() { return simulation_; }
    ControllerMonitor* Monitoring() { return monitor_; }
    InputPanel* Panel() { return panel_; }
    TimingChart* Chart() { return chart_; }
    // In the status bar while monitoring: the controller watched, or that it is lost.
    QLabel* LinkLabel() { return link_; }
    // In the status bar while monitoring: whether the controller runs the diagram's listing,
    // another program or none, as its last poll said.
    QLabel* ProgramLabel() { return program_; }

    LiveCell CellAt(int row, int col) override;

    QAction* const SimulateAction;
    QAction* const MonitorAction;
    QAction* const StopAction;

    // The status-bar text of an edit refused in live mode.
    static const char* const kEditRefused;
    // The link label while the watched controller does not answer.
    static const char* const kControllerLost;

private:
    void Enter(std::unique_ptr<LiveSource> source);
    void ShowLink();
    void ShowProgram();
    // Whether the controller runs the listing of the diagram shown.
    bool RunsListing() const;
    void FollowInputs();
    // Whether the images are the program's present: not while a controller is lost.
    bool Showing() const;
    void PressedOnView(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                       bool doubleClick);
    void SetInput(int n, bool on);
    void Refresh();
    void ShowRegisters();
    QDockWidget* BuildChartPanel();
    void RegisterEdited(QTableWidgetItem* item);
    const CellRow& Row(int row);

    LiveWindow window_;
    std::unique_ptr<LiveSource> source_;
    LiveSimulation* simulation_ = nullptr;  // the source while simulating
    ControllerMonitor* monitor_ = nullptr;  // the source while monitoring
    ProgramStamp listingStamp_;             // of the lines a Send of the monitored compile carries
    QString monitorHost_;
    quint16 monitorPort_;
    QLabel* link_;
    QLabel* program_;
    InputPanel* panel_;
    QDockWidget* chartPanel_;
    TimingChart* chart_;
    QLineEdit* chartDevices_;
    QTimer scanClock_;
    bool clockRunning_ = true;
    bool writingGrid_ = false;
    CellRow row_;
    int rowIndex_ = -1;
};

}  // namespace vornlet
