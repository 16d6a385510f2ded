// Live mode of the main window: Run > Simulate compiles the diagram and runs it on the
// controller's runtime, scan by scan on a clock, showing power flow and values on the ladder
// view and the D registers in the register grid; the sheet refuses edits until Run > Stop.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>

#include "compiler/Listing.h"
#include "live/LiveSimulation.h"
#include "sheet/CellCodec.h"
#include "view/LiveOverlay.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QTableWidget;
class QTableWidgetItem;
class QToolBar;

namespace vornlet {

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
    // Adds Simulate and Stop to the window's Run menu and Simulate to its toolbar.
    explicit LiveMode(LiveWindow window);
    ~LiveMode() override;

    bool Active() const { return simulation_ != nullptr; }
    // Compiles as the compile button does (a refusal shows its error and stays in editing),
    // then enters live mode with a fresh runtime.
    void Simulate();
    void Stop();
    // One scan, as each tick of the scan clock runs it.
    void Step();
    void Reset();
    // Whether live mode scans on its clock; off, only Step scans (the tests drive it so).
    void SetScanClock(bool running);

    LiveSimulation* Simulation() { return simulation_.get(); }
    InputPanel* Panel() { return panel_; }
    TimingChart* Chart() { return chart_; }

    LiveCell CellAt(int row, int col) override;

    QAction* const SimulateAction;
    QAction* const StopAction;

    // The status-bar text of an edit refused in live mode.
    static const char* const kEditRefused;

private:
    void PressedOnView(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                       bool doubleClick);
    void SetInput(int n, bool on);
    void Refresh();
    void ShowRegisters();
    QDockWidget* BuildChartPanel();
    void RegisterEdited(QTableWidgetItem* item);
    const CellRow& Row(int row);

    LiveWindow window_;
    std::unique_ptr<LiveSimulation> simulation_;
    InputPanel* panel_;
    QDockWidget* chartPanel_;
    TimingChart* chart_;
    QTimer scanClock_;
    bool clockRunning_ = true;
    bool writingGrid_ = false;
    CellRow row_;
    int rowIndex_ = -1;
};

}  // namespace vornlet
