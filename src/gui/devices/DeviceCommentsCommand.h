// One undoable change of the device comments: the whole table before and after it (a table is
// a few hundred entries at most), on the same history as the sheet's edits.
#pragma once

#include <QUndoCommand>
#include <functional>

#include "device/DeviceComments.h"

namespace vornlet {

class DeviceCommentsCommand : public QUndoCommand {
public:
    // Each redo and undo puts its table into table and then runs changed; the first redo,
    // which QUndoStack::push runs, makes the change.
    DeviceCommentsCommand(const QString& text, DeviceComments& table, DeviceComments after,
                          std::function<void()> changed);

    void undo() override;
    void redo() override;

private:
    void Put(const DeviceComments& contents);

    DeviceComments& table_;
    DeviceComments before_;
    DeviceComments after_;
    std::function<void()> changed_;
};

}  // namespace vornlet
