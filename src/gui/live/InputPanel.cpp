// The input panel.
#include "gui/live/InputPanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/device/DeviceModel.h"
#include "core/plc/PlcRuntime.h"

namespace vornlet {

InputPanel::InputPanel(QWidget* parent) : QDockWidget(QStringLiteral("Inputs"), parent) {
    setObjectName(QStringLiteral("InputPanel"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    // The inputs scroll, so that a program of many inputs leaves the window its height.
    auto* scroller = new QScrollArea(body);
    scroller->setObjectName(QStringLiteral("InputScroller"));
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxes_ = new QWidget(scroller);
    auto* grid = new QGridLayout(boxes_);
    grid->setAlignment(Qt::AlignTop);
    scroller->setWidget(boxes_);
    // The stretch of 1 gives spare height to the scroller, so the scan time and the button keep
    // their own height below it.
    layout->addWidget(scroller, 1);
    auto* settings = new QFormLayout;
    scanMs_ = new QSpinBox(body);
    scanMs_->setObjectName(QStringLiteral("ScanMs"));
    scanMs_->setRange(1, 10000);
    scanMs_->setValue(PlcRuntime::kDefaultScanMs);
    scanMs_->setSuffix(QStringLiteral(" ms"));
    settings->addRow(QStringLiteral("Scan"), scanMs_);
    layout->addLayout(settings);
    reset_ = new QPushButton(QStringLiteral("Reset"), body);
    reset_->setObjectName(QStringLiteral("ResetButton"));
    reset_->setToolTip(QStringLiteral("Every device, input and register back to zero"));
    connect(reset_, &QPushButton::clicked, this, &InputPanel::resetClicked);
    layout->addWidget(reset_);
    setWidget(body);
}

void InputPanel::ShowInputs(const std::vector<int>& inputs) {
    // Deleting a check box also takes it out of the grid and drops its connections, so the new set
    // starts from an empty layout. The map is cleared right after, before Box() could hand out a
    // dead pointer.
    for (auto& [n, box] : byInput_)
        delete box;
    byInput_.clear();
    auto* grid = static_cast<QGridLayout*>(boxes_->layout());
    int place = 0;
    for (const int n : inputs) {
        const QString name = QString::fromLatin1(OperandText({DeviceType::X, n}));
        auto* box = new QCheckBox(name, boxes_);
        box->setObjectName(QStringLiteral("Input") + name);
        // The number is captured by value, since n changes with each turn of the loop.
        connect(box, &QCheckBox::toggled, this, [this, n](bool on) { emit inputSet(n, on); });
        // Two boxes a row: the third input has place 2 and goes to row 1, column 0, the fourth to
        // row 1, column 1.
        grid->addWidget(box, place / 2, place % 2);
        byInput_[n] = box;
        ++place;
    }
}

void InputPanel::SetChecked(int input, bool on) {
    if (QCheckBox* box = Box(input)) {
        // Without the blocker, setting the box would emit toggled and then inputSet, and a state
        // that was only being shown would be written back as if the user had set it. An input
        // without a box is passed over.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
}

QCheckBox* InputPanel::Box(int input) const {
    const auto it = byInput_.find(input);
    return it == byInput_.end() ? nullptr : it->second;
}

int InputPanel::ScanMs() const {
    return scanMs_->value();
}

// The spin box keeps its value within 1 to 10000, so 0 becomes 1 and 20000 becomes 10000. ScanMs()
// returns the value kept, not the one passed in.
void InputPanel::SetScanMs(int ms) {
    scanMs_->setValue(ms);
}

}  // namespace vornlet
