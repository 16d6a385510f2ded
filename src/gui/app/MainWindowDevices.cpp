// The main window's device comments: opened and saved beside the ladder file, changed through
// the undo history, shown under the elements (View > Device names) and in the Devices window
// (Tools > Devices...).
#include <QAction>
#include <QMenu>

#include "core/sheet/LadderSheet.h"
#include "gui/app/MainWindow.h"
#include "gui/devices/DeviceCommentsCommand.h"
#include "gui/devices/DevicesWindow.h"
#include "gui/events/ErrorHandler.h"
#include "gui/view/LadderView.h"

namespace vornlet {

void TForm1::BuildDeviceEntries(QMenu* view) {
    deviceNames1_ = new QAction(QStringLiteral("Device &names"), this);
    deviceNames1_->setObjectName(QStringLiteral("DeviceNames1"));
    deviceNames1_->setCheckable(true);
    view->addAction(deviceNames1_);
    // The view exists only after the menus; it takes the table once it does.
    connect(deviceNames1_, &QAction::toggled, this,
            [this](bool shown) { PaintBox1->SetDeviceComments(&deviceComments_, shown); });
}

void TForm1::SetDeviceNamesShown(bool shown) {
    deviceNames1_->setChecked(shown);
}

bool TForm1::DeviceNamesShown() const {
    return deviceNames1_->isChecked();
}

void TForm1::ShowDevices() {
    if (devicesWindow_ == nullptr) {
        devicesWindow_ = new DevicesWindow(
            deviceComments_, undoStack_, [] { return SheetDevices(LadderSheet); },
            [this](const QString& text, DeviceComments after) {
                ChangeDevices(text, std::move(after));
            },
            this);
    }
    devicesWindow_->show();
    devicesWindow_->raise();
    devicesWindow_->activateWindow();
}

void TForm1::ChangeDevices(const QString& text, DeviceComments after) {
    if (EditRefused())
        return;
    Document().PushCommand(std::make_unique<DeviceCommentsCommand>(
        text.toLatin1().toStdString(), deviceComments_, std::move(after),
        [this] { DeviceCommentsChanged(); }));
}

void TForm1::OpenDeviceComments(const std::string& ladderFile) {
    const std::string file = DeviceCommentsFileName(ladderFile);
    DeviceCommentsLoad load;
    try {
        load = ReadDeviceCommentsFile(file);
    } catch (const VornletError& error) {
        // A comment file that cannot be read keeps the sheet from nothing.
        load.problem = error.what();
    }
    ReplaceDeviceComments(std::move(load.table));
    deviceCommentsProblem_ = QString::fromStdString(load.problem);
}

void TForm1::ReplaceDeviceComments(DeviceComments table) {
    deviceComments_ = std::move(table);
    deviceCommentsProblem_.clear();
    DeviceCommentsChanged();
    if (devicesWindow_ != nullptr)
        devicesWindow_->Rebuild();
}

void TForm1::SaveDeviceComments(const std::string& ladderFile) {
    WriteDeviceCommentsFile(DeviceCommentsFileName(ladderFile), deviceComments_);
}

void TForm1::DeviceCommentsChanged() {
    PaintBox1->update();
    if (devicesWindow_ != nullptr)
        devicesWindow_->TableChanged();
}

}  // namespace vornlet
