// One undoable change of the sheet: the rows it replaced and the cursor before and after it.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <vector>

#include "sheet/RowSplice.h"

namespace vornlet {

struct CursorCell {
    int col = 0;
    int row = 0;
};

class SheetEditCommand : public QUndoCommand {
public:
    // The change has been made already: the first redo, which QUndoStack::push runs, does
    // nothing. moved runs after each undo and redo, once the cursor stands where it belongs.
    SheetEditCommand(const QString& text, std::vector<RowSplice> splices, CursorCell before,
                     CursorCell after, std::function<void()> moved);

    void undo() override;
    void redo() override;

    // How many rows the command holds, before and after together.
    size_t RowsHeld() const;

private:
    void MoveCursor(CursorCell cell);

    std::vector<RowSplice> splices_;
    CursorCell before_;
    CursorCell after_;
    std::function<void()> moved_;
    bool done_ = true;
};

}  // namespace vornlet
