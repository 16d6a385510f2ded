// Undo and redo of one change of the sheet.
#include "app/SheetEditCommand.h"

#include "sheet/LadderSheet.h"

namespace vornlet {

SheetEditCommand::SheetEditCommand(const QString& text, std::vector<RowSplice> splices,
                                   CursorCell before, CursorCell after, std::function<void()> moved)
    : QUndoCommand(text),
      splices_(std::move(splices)),
      before_(before),
      after_(after),
      moved_(std::move(moved)) {}

// Later splices were recorded on the sheet as the earlier ones left it, so they go back first.
void SheetEditCommand::undo() {
    for (auto it = splices_.rbegin(); it != splices_.rend(); ++it)
        ApplySplice(*it, false);
    done_ = false;
    MoveCursor(before_);
}

void SheetEditCommand::redo() {
    if (done_)
        return;
    for (const RowSplice& splice : splices_)
        ApplySplice(splice, true);
    done_ = true;
    MoveCursor(after_);
}

size_t SheetEditCommand::RowsHeld() const {
    size_t rows = 0;
    for (const RowSplice& splice : splices_)
        rows += splice.before.size() + splice.after.size();
    return rows;
}

void SheetEditCommand::MoveCursor(CursorCell cell) {
    CursorCol = cell.col;
    CursorRow = cell.row;
    if (moved_)
        moved_();
}

}  // namespace vornlet
