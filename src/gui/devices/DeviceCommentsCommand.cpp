// One undoable change of the device comments.
#include "devices/DeviceCommentsCommand.h"

#include <utility>

namespace vornlet {

DeviceCommentsCommand::DeviceCommentsCommand(const QString& text, DeviceComments& table,
                                             DeviceComments after, std::function<void()> changed)
    : QUndoCommand(text),
      table_(table),
      before_(table),
      after_(std::move(after)),
      changed_(std::move(changed)) {}

void DeviceCommentsCommand::undo() {
    Put(before_);
}

void DeviceCommentsCommand::redo() {
    Put(after_);
}

void DeviceCommentsCommand::Put(const DeviceComments& contents) {
    table_ = contents;
    if (changed_)
        changed_();
}

}  // namespace vornlet
