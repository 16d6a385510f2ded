// Live mode: the Run menu's entries, the scan clock, the overlay the ladder view paints
// through, inputs driven from contacts and the panel, and the register grid's D values.
#include "live/LiveMode.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "compiler/Listing.h"
#include "device/DeviceModel.h"
#include "events/ErrorHandler.h"
#include "live/InputPanel.h"
#include "live/TimingChart.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"
#include "sheet/UiHooks.h"
#include "view/LadderView.h"
#include "view/SheetGeometry.h"

namespace vornlet {

// Runs the compiled diagram scan by scan and feeds its state to the ladder view, the timing chart
// and the register grid. Simulate compiles, builds the simulation and starts the clock; each tick
// goes through Step to Refresh, and the overlay's CellAt answers what a cell shows. Changes flow
// the other way from contact presses and check boxes through SetInput, and from the grid through
// RegisterEdited. The simulation pointer doubles as the mode flag: while it is null, Step, Reset,
// CellAt, SetInput and RegisterEdited return early.
const char* const LiveMode::kEditRefused =
    "The program is running: Run > Stop (Shift+F5) before editing the diagram";

namespace {

QMenu* RunMenu(QMainWindow& window) {
    for (QAction* entry : window.menuBar()->actions()) {
        // text() returns a copy, so removing the & affects only the comparison: "&Run" matches as
        // "Run" and the menu keeps its mnemonic.
        if (entry->menu() != nullptr && entry->text().remove(u'&') == QStringLiteral("Run"))
            return entry->menu();
    }
    return window.menuBar()->addMenu(QStringLiteral("&Run"));
}

QAction* RunAction(QMainWindow& window, const char* name, const QString& text,
                   const QKeySequence& key) {
    // The window is the action's parent and deletes it, so LiveMode has no action to free.
    auto* action = new QAction(text, &window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setToolTip(text + QStringLiteral(" (") + key.toString() + u')');
    return action;
}

// The X input a contact cell reads; -1 for any other cell.
int ContactInput(const Cell& cell) {
    // Kind is asked for only once KindReadable holds; CellAt keeps the same order.
    if (!cell.KindReadable() || !IsContact(cell.Kind()))
        return -1;
    const OperandParse parsed = ParseOperand(cell.OperandOrEmpty(0));
    return parsed.operand && parsed.operand->type == DeviceType::X ? parsed.operand->value : -1;
}

// The register a cell of the grid shows: its row's label D000, D010, ... plus its column.
int GridRegister(int row, int col) {
    // Row 3, column 4 gives D034. Columns run past +9, so row 0, column 10 and row 1, column 0
    // both show D010; an edit in one reaches the other through the refresh that follows.
    return row * 10 + col;
}

std::string ValueText(const DeviceImage& image, std::string_view operand) {
    // Constants and absent operands get no text, and neither does an operand without a value, so
    // an empty string means there is nothing to show.
    if (operand.empty() || operand.front() == 'K')
        return {};
    const std::optional<int> value = OperandValue(image, operand);
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

// The order in which the members are declared matters here. Both actions are made from the
// parameter before it is moved into window_, and BuildChartPanel runs when window_ is set but
// chart_ and the clock are not, so it must not touch those.
LiveMode::LiveMode(LiveWindow window)
    : SimulateAction(RunAction(window.window, "RunSimulate", QStringLiteral("&Simulate"),
                               QKeySequence(Qt::Key_F5))),
      StopAction(RunAction(window.window, "RunStop", QStringLiteral("S&top"),
                           QKeySequence(Qt::SHIFT | Qt::Key_F5))),
      window_(std::move(window)),
      panel_(new InputPanel(&window_.window)),
      chartPanel_(BuildChartPanel()),
      chart_(chartPanel_->findChild<TimingChart*>()) {
    SimulateAction->setCheckable(true);
    StopAction->setEnabled(false);
    QMenu* run = RunMenu(window_.window);
    run->addAction(SimulateAction);
    run->addAction(StopAction);
    window_.toolbar->addSeparator();
    window_.toolbar->addAction(SimulateAction);
    window_.window.addDockWidget(Qt::RightDockWidgetArea, panel_);
    panel_->hide();
    window_.window.addDockWidget(Qt::BottomDockWidgetArea, chartPanel_);
    chartPanel_->hide();

    // A click flips the check mark before triggered arrives, so the flag is the state wanted: true
    // starts a run, false stops it.
    connect(SimulateAction, &QAction::triggered, this,
            [this](bool checked) { RunHandler([&] { checked ? Simulate() : Stop(); }); });
    connect(StopAction, &QAction::triggered, this, Handler([this] { Stop(); }));
    connect(&scanClock_, &QTimer::timeout, this, Handler([this] { Step(); }));
    connect(panel_, &InputPanel::inputSet, this, [this](int n, bool on) { SetInput(n, on); });
    connect(panel_, &InputPanel::resetClicked, this, Handler([this] { Reset(); }));
    connect(window_.view, &LadderView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                   bool doubleClick) {
                RunHandler([&] { PressedOnView(button, modifiers, position, doubleClick); });
            });
    // itemChanged also fires for text that ShowRegisters writes; RegisterEdited tells the two
    // apart by writingGrid_.
    connect(window_.registers, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RunHandler([&] { RegisterEdited(item); }); });
}

LiveMode::~LiveMode() {
    // The hook captures this, so it must not outlive the object when the window closes during a
    // run.
    Hooks().refuseEdit = {};
}

void LiveMode::Simulate() {
    if (Active())
        return;
    const QSignalBlocker quiet(SimulateAction);
    // A click has already checked the action. It stays unchecked until the simulation exists, so a
    // compile that throws does not leave it checked.
    SimulateAction->setChecked(false);
    // Compiling and building the simulation come before the hook and the panels are touched: an
    // exception from either leaves simulation_ null and editing allowed.
    const std::vector<std::string> listing = ListingTextLines(window_.compile());
    simulation_ =
        std::make_unique<LiveSimulation>(listing, LadderSheet, SheetRungs(), panel_->ScanMs());
    // The sheet may have changed since the last run, so the cached row is dropped. From here on
    // edits are refused, which is what lets Row reuse its cache without checking the text.
    rowIndex_ = -1;
    Hooks().refuseEdit = [this] {
        window_.window.statusBar()->showMessage(QString::fromLatin1(kEditRefused), 5000);
        return true;
    };
    SimulateAction->setChecked(true);
    StopAction->setEnabled(true);
    panel_->ShowInputs(simulation_->Inputs());
    panel_->show();
    std::vector<Operand> charted;
    for (const int n : simulation_->Inputs())
        charted.push_back({DeviceType::X, n});
    for (const int n : simulation_->Outputs())
        charted.push_back({DeviceType::Y, n});
    chart_->SetDevices(std::move(charted));
    chart_->SetHistory(&simulation_->History());
    chartPanel_->show();
    window_.view->SetLiveOverlay(this);
    window_.window.statusBar()->showMessage(QStringLiteral("Simulating"), 3000);
    ShowRegisters();
    // The panel's scan time was read when the simulation was built, so changing it during a run
    // counts only from the next Simulate.
    scanClock_.setInterval(simulation_->ScanMs());
    if (clockRunning_)
        scanClock_.start();
}

void LiveMode::Stop() {
    scanClock_.stop();
    Hooks().refuseEdit = {};
    window_.view->SetLiveOverlay(nullptr);
    // The chart holds a pointer to the simulation's history, so it has to let go before the
    // simulation is freed.
    chart_->SetHistory(nullptr);
    simulation_.reset();
    panel_->hide();
    chartPanel_->hide();
    {
        const QSignalBlocker quiet(SimulateAction);
        SimulateAction->setChecked(false);
    }
    StopAction->setEnabled(false);
    // With no simulation left this writes empty text, which clears the last run's values from the
    // grid.
    ShowRegisters();
}

void LiveMode::Step() {
    if (!Active())
        return;
    const std::vector<RunFault> faults = simulation_->Step();
    // However many faults a scan has, only the first is shown, and the clock keeps running.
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

void LiveMode::Reset() {
    if (!Active())
        return;
    simulation_->Reset();
    // SetChecked is silent, so unticking the boxes does not send the inputs back through SetInput
    // after the reset.
    for (const int n : simulation_->Inputs())
        panel_->SetChecked(n, false);
    Refresh();
}

void LiveMode::SetScanClock(bool running) {
    // Kept even when nothing runs, because Simulate reads it to decide whether to start the timer.
    clockRunning_ = running;
    if (!running) {
        scanClock_.stop();
    } else if (Active()) {
        scanClock_.start();
    }
}

void LiveMode::Refresh() {
    window_.view->update();
    chart_->update();
    ShowRegisters();
}

void LiveMode::SetInput(int n, bool on) {
    if (!Active())
        return;
    // Contact presses and panel clicks both end here. After a panel click the box already agrees;
    // after a contact press SetChecked brings it into line without a second call to this method.
    simulation_->SetInput(n, on);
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
    // A parsed row can hold fewer cells than the sheet has columns, so the cursor may stand past
    // its end.
    if (CursorCol >= static_cast<int>(cells.Size()))
        return;
    const int input = ContactInput(cells[static_cast<size_t>(CursorCol)]);
    if (input >= 0)
        SetInput(input, !simulation_->InputOn(input));
}

const CellRow& LiveMode::Row(int row) {
    // Only the last row parsed is kept, so asking for the cells of one row in turn parses its text
    // once. The index -1 matches no row and forces a parse.
    if (row != rowIndex_) {
        row_.Parse(ListItem(LadderSheet, row));
        rowIndex_ = row;
    }
    return row_;
}

LiveCell LiveMode::CellAt(int row, int col) {
    LiveCell live;
    if (!Active())
        return live;
    const CellPower power = simulation_->Diagram().PowerAt(row, col);
    // Power is filled in before the length check, so a position past the row's last cell still
    // reports whether it is lit.
    live.lit = power.lit;
    live.linkLit = power.linkLit;
    const CellRow& cells = Row(row);
    if (col >= static_cast<int>(cells.Size()))
        return live;
    const Cell& cell = cells[static_cast<size_t>(col)];
    const int input = ContactInput(cell);
    live.forced = input >= 0 && simulation_->Forced(input);
    if (!cell.KindReadable())
        return live;
    const DeviceImage& image = simulation_->Image();
    if (cell.Kind() == ElementKind::Coil) {
        const std::string_view device = cell.OperandOrEmpty(0);
        // Only coils of T and C devices show a value; a coil on Y000 gets none.
        if (!device.empty() && (device.front() == 'T' || device.front() == 'C'))
            live.values[0] = ValueText(image, device);
    } else if (cell.Kind() == ElementKind::FunctionBox) {
        // Values are shifted by one against the operands: values[0] shows operand 1, and operand 0
        // is not shown.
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
    devices->setObjectName(QStringLiteral("ChartDevices"));
    devices->setPlaceholderText(QStringLiteral("devices, e.g. X000 Y000 D001 T000"));
    row->addWidget(devices, 1);
    auto* png = new QPushButton(QStringLiteral("PNG..."), body);
    auto* svg = new QPushButton(QStringLiteral("SVG..."), body);
    row->addWidget(png);
    row->addWidget(svg);
    layout->addLayout(row);
    auto* scroll = new QScrollArea(body);
    auto* chart = new TimingChart;
    // The scroll area takes ownership of the chart, which also places it in the dock's tree, where
    // the constructor's findChild looks for it.
    scroll->setWidget(chart);
    layout->addWidget(scroll, 1);
    dock->setWidget(body);
    connect(devices, &QLineEdit::editingFinished, this, [chart, devices] {
        std::vector<Operand> chosen;
        // Words that do not parse, and K and N operands, are dropped without a message: "x000 k5
        // d001" charts X000 and D001. The choice lasts until the next Simulate, which charts the
        // program's inputs and outputs again.
        for (const QString& word : devices->text().split(u' ', Qt::SkipEmptyParts)) {
            const OperandParse parsed = ParseOperand(word.toUpper().toLatin1().toStdString());
            if (parsed.operand && parsed.operand->type != DeviceType::K &&
                parsed.operand->type != DeviceType::N)
                chosen.push_back(*parsed.operand);
        }
        chart->SetDevices(std::move(chosen));
    });
    const auto save = [this, chart](const char* filter, bool asSvg) {
        const QString path =
            QFileDialog::getSaveFileName(&window_.window, QStringLiteral("Export the timing chart"),
                                         QString(), QString::fromLatin1(filter));
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        if (!(asSvg ? chart->SaveSvg(path) : chart->SavePng(path)))
            window_.window.statusBar()->showMessage(QStringLiteral("Cannot write ") + path, 5000);
    };
    // Each connection keeps its own copy of save, since the local one is gone once this function
    // returns.
    connect(png, &QPushButton::clicked, this, [save] { save("PNG image (*.png)", false); });
    connect(svg, &QPushButton::clicked, this, [save] { save("SVG drawing (*.svg)", true); });
    return dock;
}

void LiveMode::ShowRegisters() {
    QTableWidget* grid = window_.registers;
    // Both setItem and setText raise itemChanged; the flag keeps RegisterEdited from taking these
    // writes for typing.
    writingGrid_ = true;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const int n = GridRegister(r, c);
            QString text;
            if (Active() && n < kDeviceCount)
                text = QString::number(simulation_->Image().Word(DeviceType::D, n));
            QTableWidgetItem* item = grid->item(r, c);
            // A cell without an item already looks empty, so no item is made for it.
            if (item == nullptr && text.isEmpty())
                continue;
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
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
    // The range check has to come before the narrowing to 16 bits, which would turn 70000 into
    // 4464.
    if (!number || value < kConstantMin || value > kConstantMax) {
        window_.window.statusBar()->showMessage(
            QStringLiteral("A register holds a whole number from %1 to %2")
                .arg(kConstantMin)
                .arg(kConstantMax),
            5000);
    } else {
        simulation_->SetRegister(GridRegister(item->row(), item->column()),
                                 static_cast<int16_t>(value));
    }
    // Runs after a refused entry too, so that the register's real value replaces what was typed.
    Refresh();
}

}  // namespace vornlet
