// One undoable change of the device comments.
#include "gui/devices/DeviceCommentsCommand.h"

#include <utility>

namespace vornlet {

// Holds a copy of the table taken on construction and the table to put in its place, so it must be
// built before the change is made, and the live table must outlive it.
DeviceCommentsCommand::DeviceCommentsCommand(std::string caption, DeviceComments& table,
                                             DeviceComments after, std::function<void()> changed)
    : DocumentCommand(std::move(caption)),
      table_(table),
      before_(table),
      after_(std::move(after)),
      changed_(std::move(changed)) {}

void DeviceCommentsCommand::Undo() {
    Put(before_);
}

void DeviceCommentsCommand::Redo() {
    Put(after_);
}

void DeviceCommentsCommand::Put(const DeviceComments& contents) {
    // The contents are in place before the callback runs, so it reads the new table.
    table_ = contents;
    if (changed_)
        changed_();
}

}  // namespace vornlet
