// One undoable change of the sheet: the rows it replaced and the cursor before and after it.
#pragma once

#include <string>
#include <vector>

#include "core/sheet/SheetDocument.h"

namespace vornlet {

class SheetEditCommand : public DocumentCommand {
public:
    // The change has been made already: the first Redo, which EditHistory::Push runs, does
    // nothing.
    SheetEditCommand(SheetDocument& document, std::string caption, std::vector<RowSplice> splices,
                     CursorCell before, CursorCell after);

    void Undo() override;
    void Redo() override;

    // How many rows the command holds, before and after together.
    size_t RowsHeld() const;

private:
    SheetDocument& document_;
    std::vector<RowSplice> splices_;
    CursorCell before_;
    CursorCell after_;
    bool done_ = true;
};

}  // namespace vornlet
