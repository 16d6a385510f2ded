// One undoable change of the device comments: the whole table before and after it (a table is
// a few hundred entries at most), a step of the document's history beside the sheet's edits.
#pragma once

#include <functional>
#include <string>

#include "core/device/DeviceComments.h"
#include "core/sheet/EditHistory.h"

namespace vornlet {

class DeviceCommentsCommand : public DocumentCommand {
public:
    // Each redo and undo puts its table into table and then runs changed; the first redo,
    // which EditHistory::Push runs, makes the change.
    DeviceCommentsCommand(std::string caption, DeviceComments& table, DeviceComments after,
                          std::function<void()> changed);

    void Undo() override;
    void Redo() override;

private:
    void Put(const DeviceComments& contents);

    DeviceComments& table_;
    DeviceComments before_;
    DeviceComments after_;
    std::function<void()> changed_;
};

}  // namespace vornlet
