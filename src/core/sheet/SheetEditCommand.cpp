// Undo and redo of one change of the sheet.
#include "core/sheet/SheetEditCommand.h"

namespace vornlet {

SheetEditCommand::SheetEditCommand(SheetDocument& document, std::string caption,
                                   std::vector<RowSplice> splices, CursorCell before,
                                   CursorCell after)
    : DocumentCommand(std::move(caption)),
      document_(document),
      splices_(std::move(splices)),
      before_(before),
      after_(after) {}

// Later splices were recorded on the sheet as the earlier ones left it, so they go back first.
void SheetEditCommand::Undo() {
    for (auto it = splices_.rbegin(); it != splices_.rend(); ++it)
        document_.PutSplice(*it, false);
    done_ = false;
    document_.MoveCursor(before_);
}

void SheetEditCommand::Redo() {
    if (done_)
        return;
    for (const RowSplice& splice : splices_)
        document_.PutSplice(splice, true);
    done_ = true;
    document_.MoveCursor(after_);
}

size_t SheetEditCommand::RowsHeld() const {
    size_t rows = 0;
    for (const RowSplice& splice : splices_)
        rows += splice.before.size() + splice.after.size();
    return rows;
}

}  // namespace vornlet
