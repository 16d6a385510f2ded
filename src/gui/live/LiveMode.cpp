// Live mode: the Run menu's entries, the scan clock of a simulation or the link to a monitored
// controller, the overlay the ladder view paints through, inputs driven from contacts and the
// panel, and the register grid's D values.
#include "gui/live/LiveMode.h"
#include "gui/dialogs/SaveFileDialog.h"
#include "gui/live/RegisterGrid.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/base/UiHooks.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/Listing.h"
#include "core/compiler/ListingGrid.h"
#include "core/device/DeviceModel.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"
#include "core/transfer/ListingWire.h"
#include "core/transfer/NetworkDefaults.h"
#include "core/view/SheetGeometry.h"
#include "gui/events/ErrorHandler.h"
#include "gui/live/InputPanel.h"
#include "gui/live/MonitorDialog.h"
#include "gui/live/TimingChart.h"
#include "gui/view/LadderView.h"
#include "net/monitor/ControllerMonitor.h"

namespace vornlet {

const char* const LiveMode::kEditRefused =
    "The program is running: Run > Stop (Shift+F5) before editing the diagram";
const char* const LiveMode::kControllerLost = "Controller lost: reconnecting";

namespace {

// The menu is found by its title with the accelerator mark removed, so "&Run" and "Run" both
// match. QAction::text() returns a copy, so removing the mark leaves the menu bar's own title as
// it is. When no such menu exists, one is added at the end of the bar.
QMenu* RunMenu(QMainWindow& window) {
    for (QAction* entry : window.menuBar()->actions()) {
        if (entry->menu() != nullptr && entry->text().remove(u'&') == QStringLiteral("Run"))
            return entry->menu();
    }
    return window.menuBar()->addMenu(QStringLiteral("&Run"));
}

QAction* RunAction(QMainWindow& window, const char* name, const QString& text,
                   const QKeySequence& key = {}) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // The tooltip shows the entry's words without its accelerator mark.
    const QString words = QString(text).remove(u'&');
    // "S&top" with Shift+F5 gives the tooltip "Stop (Shift+F5)"; an entry without a key shows its
    // words alone.
    action->setToolTip(key.isEmpty() ? words
                                     : words + QStringLiteral(" (") + key.toString() + u')');
    return action;
}

// The lines a Send would carry now: after a compile, the grid holds its listing.
std::vector<std::string> SendableLines() {
    return ListingLines(StatementGrid(), ListingRowCount());
}

// The label starts hidden and takes no room in the status bar until monitoring has something to
// show in it.
QLabel* StatusLabel(QMainWindow& window, const char* name, const char* style) {
    auto* label = new QLabel(&window);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(style));
    window.statusBar()->addPermanentWidget(label);
    label->hide();
    return label;
}

// The X input a contact cell reads; -1 for any other cell.
int ContactInput(const Cell& cell) {
    // The kind is asked for only once it is known to be readable. A contact on another device
    // type, or with an operand that does not parse, also gives -1, so callers need only test for a
    // number of 0 or more.
    if (!cell.KindReadable() || !IsContact(cell.Kind()))
        return -1;
    const OperandParse parsed = ParseOperand(cell.OperandOrEmpty(0));
    return parsed.operand && parsed.operand->type == DeviceType::X ? parsed.operand->value : -1;
}

// The devices typed into the chart's field ("X000 y000 D001"); words that name none are
// passed over.
std::vector<Operand> ChartDevices(const QString& text) {
    std::vector<Operand> chosen;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // Words are raised to upper case first, so "x000" is found as X000. K and N operands parse
        // but are dropped, because neither is plotted: "x000 K5 y001" charts X000 and Y001.
        const OperandParse parsed = ParseOperand(word.toUpper().toLatin1().toStdString());
        if (parsed.operand && parsed.operand->type != DeviceType::K &&
            parsed.operand->type != DeviceType::N)
            chosen.push_back(*parsed.operand);
    }
    return chosen;
}

std::string ValueText(const DeviceImage& image, std::string_view operand) {
    // A K constant shows its value in its own text already, so nothing is added for it. An operand
    // without a value in the image also gives an empty text, which callers take as nothing to
    // show.
    if (operand.empty() || operand.front() == 'K')
        return {};
    const std::optional<int> value = OperandValue(image, operand);
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

// The actions are made from the parameter and the rest from window_, into which the parameter has
// been moved. BuildChartPanel() reads window_ as well, and chart_ and chartDevices_ are looked up
// inside the pane it returns, so window_ must be initialised before chartPanel_, and chartPanel_
// before those two.
LiveMode::LiveMode(LiveWindow window)
    : SimulateAction(RunAction(window.window, "RunSimulate", QStringLiteral("&Simulate"),
                               QKeySequence(Qt::Key_F5))),
      MonitorAction(
          RunAction(window.window, "RunMonitor", QStringLiteral("&Monitor controller..."))),
      StopAction(RunAction(window.window, "RunStop", QStringLiteral("S&top"),
                           QKeySequence(Qt::SHIFT | Qt::Key_F5))),
      window_(std::move(window)),
      monitorHost_(QStringLiteral("127.0.0.1")),
      monitorPort_(kModbusDefaultPort),
      link_(StatusLabel(window_.window, "MonitorLink", "")),
      program_(StatusLabel(window_.window, "ControllerProgram", "")),
      panel_(new InputPanel(&window_.window)),
      chartPanel_(BuildChartPanel()),
      chart_(chartPanel_->findChild<TimingChart*>()),
      chartDevices_(chartPanel_->findChild<QLineEdit*>(QStringLiteral("ChartDevices"))) {
    SimulateAction->setCheckable(true);
    StopAction->setEnabled(false);
    QMenu* run = RunMenu(window_.window);
    run->addAction(SimulateAction);
    run->addAction(MonitorAction);
    run->addAction(StopAction);
    window_.toolbar->addSeparator();
    window_.toolbar->addAction(SimulateAction);
    window_.window.addDockWidget(Qt::RightDockWidgetArea, panel_);
    panel_->hide();
    window_.window.addDockWidget(Qt::BottomDockWidgetArea, chartPanel_);
    chartPanel_->hide();

    // triggered comes from the user's own choice and not from setChecked, so the entry works as a
    // switch: checking it starts a simulation and unchecking it stops the run.
    connect(SimulateAction, &QAction::triggered, this,
            [this](bool checked) { RunHandler([&] { checked ? Simulate() : Stop(); }); });
    connect(MonitorAction, &QAction::triggered, this, Handler([this] { AskMonitor(); }));
    connect(StopAction, &QAction::triggered, this, Handler([this] { Stop(); }));
    connect(&scanClock_, &QTimer::timeout, this, Handler([this] { Step(); }));
    // A click on a box and a click on a contact both end in SetInput(), which keeps the source,
    // the box and the view in step.
    connect(panel_, &InputPanel::inputSet, this, [this](int n, bool on) { SetInput(n, on); });
    connect(panel_, &InputPanel::resetClicked, this, Handler([this] { Reset(); }));
    connect(window_.view, &LadderView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                   bool doubleClick) {
                RunHandler([&] { PressedOnView(button, modifiers, position, doubleClick); });
            });
    connect(window_.registers, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RunHandler([&] { RegisterEdited(item); }); });
}

LiveMode::~LiveMode() {
    // The hook is shared by the whole program and its function holds this object's pointer. It is
    // emptied here so that an edit after this object is gone does not call into it.
    Hooks().refuseEdit = {};
}

void LiveMode::Simulate() {
    if (Active())
        return;
    const QSignalBlocker quiet(SimulateAction);
    // The click has already checked the entry. It is unchecked until the simulation stands, so an
    // error from the compile or the constructor, which ends this handler early, does not leave it
    // looking as if a run were on.
    SimulateAction->setChecked(false);
    auto simulation = std::make_unique<LiveSimulation>(ListingTextLines(window_.compile()),
                                                       LadderSheet, SheetRungs(), panel_->ScanMs());
    // The plain pointer is taken before Enter() takes over ownership. source_ owns the object;
    // simulation_ only gives access to what a simulation has beyond a LiveSource, and being null
    // tells that no simulation runs.
    simulation_ = simulation.get();
    Enter(std::move(simulation));
    SimulateAction->setChecked(true);
    MonitorAction->setEnabled(false);
    window_.window.statusBar()->showMessage(QStringLiteral("Simulating"), 3000);
    scanClock_.setInterval(simulation_->ScanMs());
    // With the clock held by SetScanClock(false), the simulation starts but scans only when Step()
    // is called. The interval is set either way, so that a later start of the clock uses it.
    if (clockRunning_)
        scanClock_.start();
}

void LiveMode::AskMonitor() {
    if (Active())
        return;
    MonitorDialog ask(monitorHost_, monitorPort_, &window_.window);
    if (ask.exec() != QDialog::Accepted)
        return;
    // The host and port are kept even if the connection fails later, so the next dialog opens with
    // the last values accepted.
    monitorHost_ = ask.Host();
    monitorPort_ = ask.Port();
    Monitor(monitorHost_, monitorPort_);
}

void LiveMode::Monitor(const QString& host, quint16 port) {
    if (Active())
        return;
    const std::vector<std::string> listing = ListingTextLines(window_.compile());
    // Taken after the compile above, which fills the statement grid these lines are read from. The
    // stamp is kept for the whole run and each program stamp from the controller is compared with
    // it; edits are refused meanwhile, so it goes on standing for the diagram shown.
    listingStamp_ = StampOfSend(SendableLines());
    auto monitor = std::make_unique<ControllerMonitor>(listing, LadderSheet, SheetRungs(), host,
                                                       port, panel_->ScanMs());
    monitor_ = monitor.get();
    // On each image the boxes come first, then the program label, then the repaint, so that all
    // three show the same poll.
    connect(monitor_, &ControllerMonitor::imageTaken, this, [this] {
        FollowInputs();
        ShowProgram();
        Refresh();
    });
    connect(monitor_, &ControllerMonitor::linkChanged, this, &LiveMode::ShowLink);
    connect(monitor_, &ControllerMonitor::writeFailed, this,
            [this](const QString& why) { window_.window.statusBar()->showMessage(why, 5000); });
    Enter(std::move(monitor));
    SimulateAction->setEnabled(false);
    MonitorAction->setEnabled(false);
    // The controller's devices belong to its program: the editor writes only X and D.
    panel_->ResetButton()->setEnabled(false);
    ShowLink();
    link_->show();
    // Started last: the slots above use source_, monitor_ and the panel's boxes, and these are all
    // in place before the first signal of the link can arrive.
    monitor_->Start();
}

// What simulating and monitoring share: the overlay, the panels and edits refused.
void LiveMode::Enter(std::unique_ptr<LiveSource> source) {
    source_ = std::move(source);
    // The sheet may have been edited since the last run, so the cached row is forgotten. During a
    // run edits are refused, which is what lets Row() keep a parsed row without checking it again.
    rowIndex_ = -1;
    // Each refused edit says why in the status bar. The function captures this object, so it must
    // be taken out again when the run ends; Stop() and the destructor both do so.
    Hooks().refuseEdit = [this] {
        window_.window.statusBar()->showMessage(QString::fromLatin1(kEditRefused), 5000);
        return true;
    };
    StopAction->setEnabled(true);
    LiveImages& images = source_->Images();
    panel_->ShowInputs(images.Inputs());
    panel_->show();
    // The devices typed into the chart's field stay charted from one run to the next; without
    // them, the program's inputs and outputs.
    std::vector<Operand> charted = ChartDevices(chartDevices_->text());
    // A field that is empty, or that names no device to plot, falls back to the inputs followed by
    // the outputs.
    if (charted.empty()) {
        for (const int n : images.Inputs())
            charted.push_back({DeviceType::X, n});
        for (const int n : images.Outputs())
            charted.push_back({DeviceType::Y, n});
    }
    chart_->SetDevices(std::move(charted));
    chart_->SetScanMs(panel_->ScanMs());
    // The chart reads the history in place, inside the source. The pointer is valid only while
    // source_ lives, so Stop() takes it away before the source is destroyed.
    chart_->SetHistory(&images.History());
    chartPanel_->show();
    window_.view->SetLiveOverlay(this);
    ShowRegisters();
}

// Runs once before the link starts and then on each change of its state. Connecting and Monitoring
// clear the style because a Lost state before them may have left the label red.
void LiveMode::ShowLink() {
    if (monitor_ == nullptr)
        return;
    const QString where = QStringLiteral("%1 port %2").arg(monitor_->Host()).arg(monitor_->Port());
    switch (monitor_->State()) {
        case ControllerMonitor::Link::Connecting:
            link_->setText(QStringLiteral("Connecting to ") + where);
            link_->setStyleSheet({});
            break;
        case ControllerMonitor::Link::Monitoring:
            link_->setText(QStringLiteral("Monitoring ") + where);
            link_->setStyleSheet({});
            window_.window.statusBar()->showMessage(QStringLiteral("Monitoring ") + where, 3000);
            break;
        case ControllerMonitor::Link::Lost:
            link_->setText(QString::fromLatin1(kControllerLost));
            link_->setStyleSheet(
                QStringLiteral("QLabel { color: white; background: #c00000; "
                               "padding: 0 4px; }"));
            window_.window.statusBar()->showMessage(
                QStringLiteral("The controller at %1 does not answer (%2): reconnecting")
                    .arg(where, monitor_->Reason()),
                5000);
            break;
    }
    ShowProgram();
    // Showing() follows the link state, so this repaint also empties the overlay and the register
    // grid when the controller is lost, and fills them again when it is back.
    Refresh();
}

// Updated on every poll, so that a Send while monitoring shows at once; a lost controller
// says nothing of its program.
void LiveMode::ShowProgram() {
    if (monitor_ == nullptr)
        return;
    const std::optional<ProgramStamp>& program = monitor_->Program();
    if (!program || !Showing()) {
        program_->hide();
        return;
    }
    const ProgramRun run = CompareProgram(*program, listingStamp_);
    const QString text = QString::fromLatin1(ProgramRunText(run));
    // This runs on every poll. Leaving early when the label already says the same keeps the status
    // bar message from being shown again each time; a hidden label is set up afresh even if its
    // text is unchanged, as after a lost link.
    if (program_->text() == text && !program_->isHidden())
        return;
    program_->setText(text);
    if (run == ProgramRun::ThisListing) {
        program_->setStyleSheet({});
        program_->setToolTip(QStringLiteral(
            "The lines the controller took are those a Send of this diagram's listing carries."));
    } else {
        program_->setStyleSheet(QStringLiteral("QLabel { background: #fff3a0; padding: 0 4px; }"));
        program_->setToolTip(QStringLiteral(
            "The coils show the controller's devices, and the diagram's wires carry no power: "
            "its rungs are not what the controller runs. Send its listing to see them live."));
        window_.window.statusBar()->showMessage(text, 10000);
    }
    program_->show();
}

// A simulation runs the listing compiled from this diagram, so it is true by construction. For a
// controller it is true only when its stamp is known and matches; before the first stamp arrives
// the answer is false.
bool LiveMode::RunsListing() const {
    if (monitor_ == nullptr)
        return true;
    const std::optional<ProgramStamp>& program = monitor_->Program();
    return program && CompareProgram(*program, listingStamp_) == ProgramRun::ThisListing;
}

// Also runs when nothing is live, from Play() or the menu, so each step has to do no harm when
// repeated.
void LiveMode::Stop() {
    scanClock_.stop();
    Hooks().refuseEdit = {};
    // The view and the chart hold plain pointers to this overlay and to the source's history. Both
    // are taken away before the source goes, so that no repaint can read freed memory.
    window_.view->SetLiveOverlay(nullptr);
    chart_->SetHistory(nullptr);
    // The source owns the object that simulation_ and monitor_ point to, so both are cleared along
    // with it. Other methods tell the kind of run by testing these two for null.
    source_.reset();
    simulation_ = nullptr;
    monitor_ = nullptr;
    panel_->hide();
    panel_->ResetButton()->setEnabled(true);
    chartPanel_->hide();
    link_->hide();
    program_->hide();
    {
        const QSignalBlocker quiet(SimulateAction);
        SimulateAction->setChecked(false);
    }
    SimulateAction->setEnabled(true);
    MonitorAction->setEnabled(true);
    StopAction->setEnabled(false);
    // Comes after the source is gone, so the grid finds nothing to show and its texts are emptied.
    ShowRegisters();
}

void LiveMode::Step() {
    if (simulation_ == nullptr)
        return;
    const std::vector<RunFault> faults = simulation_->Step();
    // One scan may report several faults; the status bar has room for one, so the first is shown.
    // The screen is refreshed whether or not there were faults.
    if (!faults.empty()) {
        window_.window.statusBar()->showMessage(
            QStringLiteral("Scan %1: statement %2: %3")
                .arg(simulation_->ScanCount() - 1)
                .arg(faults.front().statement)
                .arg(QString::fromLatin1(faults.front().reason)),
            5000);
    }
    Refresh();
}

// Runs a fixed number of scans at once, without waiting for the clock. It refuses while a
// controller is monitored, and replaces a simulation already running with a fresh one.
bool LiveMode::Play(const std::vector<InputStep>& steps, int scans, int scanMs) {
    if (monitor_ != nullptr)
        return false;
    if (Active())
        Stop();
    // Simulate() reads the scan time from the panel, so it has to be set there first.
    panel_->SetScanMs(scanMs);
    Simulate();
    if (simulation_ == nullptr)
        return false;
    // Simulate() may have started the clock. Left running, it would add scans after the played
    // ones and the final state would depend on timing.
    scanClock_.stop();
    auto next = steps.begin();
    for (int scan = 0; scan < scans; ++scan) {
        // Steps must be in order of their scan, since the iterator only moves forward. With X0 on
        // at scan 0 and off at scan 2, three scans see on, on, off: each step is applied before
        // its own scan runs. Steps at or past the last scan count are not applied.
        for (; next != steps.end() && next->scan <= scan; ++next)
            SetInput(next->input, next->on);
        Step();
    }
    window_.window.statusBar()->showMessage(
        QStringLiteral("Played %1 scans at %2 ms; the scan clock stands until Stop")
            .arg(scans)
            .arg(scanMs));
    return true;
}

// Does nothing while monitoring, as only a simulation's devices belong to the editor. The boxes
// are cleared by hand because SetChecked() is quiet and the simulation does not report its inputs
// to the panel.
void LiveMode::Reset() {
    if (simulation_ == nullptr)
        return;
    simulation_->Reset();
    for (const int n : simulation_->Inputs())
        panel_->SetChecked(n, false);
    Refresh();
}

void LiveMode::SetScanClock(bool running) {
    // The wish is kept even with no simulation running, and Simulate() reads it when the next one
    // starts.
    clockRunning_ = running;
    if (!running) {
        scanClock_.stop();
    } else if (simulation_ != nullptr) {
        scanClock_.start();
    }
}

// A monitored run can be active and still have nothing to show: while the link is connecting or
// lost, the last image may be out of date, so lit cells and values are held back.
bool LiveMode::Showing() const {
    return Active() &&
           (monitor_ == nullptr || monitor_->State() == ControllerMonitor::Link::Monitoring);
}

// The panel's boxes show the inputs as the controller holds them, whoever wrote them.
void LiveMode::FollowInputs() {
    for (const int n : source_->Images().Inputs())
        panel_->SetChecked(n, source_->InputOn(n));
}

void LiveMode::Refresh() {
    window_.view->update();
    chart_->update();
    ShowRegisters();
}

void LiveMode::SetInput(int n, bool on) {
    if (!Active())
        return;
    source_->SetInput(n, on);
    // When the change came from the panel, the box already has this state; when it came from a
    // contact or from Play(), this brings it along.
    panel_->SetChecked(n, on);
    window_.view->update();
}

void LiveMode::PressedOnView(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                             QPoint position, bool doubleClick) {
    // The main window's own press handler has already moved the cursor to the cell.
    if (!Active() || button != Qt::LeftButton || modifiers != Qt::NoModifier || doubleClick ||
        position.x() >= CellLeft(ColumnCount) || CursorRow >= LineCount)
        return;
    const CellRow& cells = Row(CursorRow);
    // A row may hold fewer cells than the sheet has columns, so the cursor's column is checked
    // against this row before it is used as an index.
    if (CursorCol >= static_cast<int>(cells.Size()))
        return;
    const int input = ContactInput(cells[static_cast<size_t>(CursorCol)]);
    if (input >= 0)
        SetInput(input, !source_->InputOn(input));
}

// Painting asks cell by cell along a row, so the last row parsed is kept and the text is parsed
// once for the whole row. The reference returned is to that one cached row: a call for another row
// overwrites what it refers to.
const CellRow& LiveMode::Row(int row) {
    if (row != rowIndex_) {
        row_.Parse(ListItem(LadderSheet, row));
        rowIndex_ = row;
    }
    return row_;
}

LiveCell LiveMode::CellAt(int row, int col) {
    LiveCell live;
    if (!Showing())
        return live;
    LiveImages& images = source_->Images();
    CellPower power = images.Diagram().PowerAt(row, col);
    const CellRow& cells = Row(row);
    // A column past the row's last cell has no element to describe. A simulation still reports the
    // power worked out for that place, while a monitored run leaves it dark.
    const bool known = col < static_cast<int>(cells.Size());
    if (monitor_ != nullptr) {
        // A watched controller's image decides what is lit (MonitoredPower).
        power = known ? MonitoredPower(power, cells[static_cast<size_t>(col)], images.Image(),
                                       RunsListing())
                      : CellPower{};
    }
    live.lit = power.lit;
    live.linkLit = power.linkLit;
    if (!known)
        return live;
    const Cell& cell = cells[static_cast<size_t>(col)];
    const int input = ContactInput(cell);
    live.forced = input >= 0 && images.Forced(input);
    if (!cell.KindReadable())
        return live;
    const DeviceImage& image = images.Image();
    if (cell.Kind() == ElementKind::Coil) {
        const std::string_view device = cell.OperandOrEmpty(0);
        // Of the coils, only those of T and C devices get a number beside them; for other coils,
        // being lit or not tells the state.
        if (!device.empty() && (device.front() == 'T' || device.front() == 'C'))
            live.values[0] = ValueText(image, device);
    } else if (cell.Kind() == ElementKind::FunctionBox) {
        for (size_t k = 0; k < live.values.size(); ++k)
            live.values[k] = ValueText(image, cell.OperandOrEmpty(k + 1));
    }
    return live;
}

// The chart pane: the devices to plot, typed ("X000 Y000 D001 T000"), the chart, and export.
QDockWidget* LiveMode::BuildChartPanel() {
    auto* dock = new QDockWidget(QStringLiteral("Timing chart"), &window_.window);
    dock->setObjectName(QStringLiteral("ChartPanel"));
    auto* body = new QWidget(dock);
    auto* layout = new QVBoxLayout(body);
    auto* row = new QHBoxLayout;
    auto* devices = new QLineEdit(body);
    // The constructor finds this field again by this object name, and the chart by its type, so
    // the name here and the one looked up there must stay the same.
    devices->setObjectName(QStringLiteral("ChartDevices"));
    devices->setPlaceholderText(QStringLiteral("devices, e.g. X000 Y000 D001 T000"));
    row->addWidget(devices, 1);
    auto* png = new QPushButton(QStringLiteral("PNG..."), body);
    auto* svg = new QPushButton(QStringLiteral("SVG..."), body);
    row->addWidget(png);
    row->addWidget(svg);
    layout->addLayout(row);
    // As wide as the pane, and scrolling where the pane is narrower than the history.
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    auto* chart = new TimingChart;
    // The chart is made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(chart);
    layout->addWidget(scroll, 1);
    dock->setWidget(body);
    // A new list is charted once the field is left or Enter is pressed, so half-typed names are
    // not looked up. Enter() reads the same text when the next run starts.
    connect(devices, &QLineEdit::editingFinished, this,
            [chart, devices] { chart->SetDevices(ChartDevices(devices->text())); });
    // Both buttons share this function and copy it into their slots, so its captures must outlive
    // this method: the chart is held as a pointer by value, not by reference to a local. An empty
    // path means the dialog was cancelled.
    const auto save = [this, chart](const char* filter, bool asSvg) {
        const QString path = AskSavePath(&window_.window, QStringLiteral("Export the timing chart"),
                                         {QString::fromLatin1(filter)});
        if (path.isEmpty())
            return;
        if (!(asSvg ? chart->SaveSvg(path) : chart->SavePng(path)))
            window_.window.statusBar()->showMessage(QStringLiteral("Cannot write ") + path, 5000);
    };
    connect(png, &QPushButton::clicked, this, [save] { save("PNG image (*.png)", false); });
    connect(svg, &QPushButton::clicked, this, [save] { save("SVG drawing (*.svg)", true); });
    return dock;
}

void LiveMode::ShowRegisters() {
    QTableWidget* grid = window_.registers;
    // Setting a cell's text emits itemChanged, which leads to RegisterEdited(). The flag makes
    // that return at once; without it, each value shown would be written back to the source as if
    // typed.
    writingGrid_ = true;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const int n = GridRegister(r, c);
            QString text;
            // Cells beyond the last device stay blank, and so does the whole grid when there is
            // nothing current to show.
            if (Showing() && n < kDeviceCount)
                text = QString::number(source_->Images().Image().Word(DeviceType::D, n));
            QTableWidgetItem* item = grid->item(r, c);
            // A cell that never held a text gets no item just to show nothing; an item that exists
            // is emptied instead.
            if (item == nullptr && text.isEmpty())
                continue;
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            // Unchanged cells are left alone, so a refresh on every scan touches only the
            // registers whose value moved.
            if (item->text() != text)
                item->setText(text);
        }
    }
    writingGrid_ = false;
}

void LiveMode::RegisterEdited(QTableWidgetItem* item) {
    if (writingGrid_ || !Active())
        return;
    bool number = false;
    const int value = item->text().trimmed().toInt(&number);
    // The range is checked on the full int, before the cast to 16 bits below could change the
    // value.
    if (!number || value < kConstantMin || value > kConstantMax) {
        window_.window.statusBar()->showMessage(
            QStringLiteral("A register holds a whole number from %1 to %2")
                .arg(kConstantMin)
                .arg(kConstantMax),
            5000);
    } else {
        source_->SetRegister(GridRegister(item->row(), item->column()),
                             static_cast<int16_t>(value));
    }
    // Runs for a refused entry too: it puts the register's own value back over the text that was
    // typed.
    Refresh();
}

}  // namespace vornlet
