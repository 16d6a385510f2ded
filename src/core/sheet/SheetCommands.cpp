// The sheet's editing operations run as document commands.
#include "core/sheet/SheetCommands.h"

#include "core/sheet/LadderSheet.h"

namespace vornlet {

// Each command hands Document().Edit a caption, the row spans its operation may change, and the
// operation itself. The spans are worked out from the cursor or the arguments before the operation
// runs, so they name rows as they stood beforehand.
void DeleteElementCommand() {
    Document().Edit("Delete", {{CursorRow, 1}}, [] { DeleteElement(CursorCol, CursorRow); });
}

void AutoLineCommand() {
    Document().Edit("AutoLine", {{CursorRow, 1}}, [] { AutoLineRow(CursorRow); });
}

void InsertLineCommand() {
    Document().Edit("Insert-Line", {{CursorRow, 0}}, [] { InsertLine(); });
}

void DeleteLineCommand() {
    Document().Edit("Delete-Line", {{CursorRow, 1}}, [] { DeleteLine(); });
}

void CutCellsCommand(const CellRect& rect) {
    Document().Edit("Cut", {{rect.top, rect.height}}, [&] { ClearCells(rect); });
}

void PasteCellsCommand(const CellBlock& block, int col, int row) {
    Document().Edit("Paste", {{row, static_cast<int>(block.size())}},
                    [&] { PasteCells(block, col, row); });
}

void ModifierClickCommand(PressButton button, unsigned modifiers, bool doubleClick) {
    const char* caption = modifiers == AltKey ? "Move cell" : "Copy cell";
    // A move changes both rows, so both are listed; they may be the same row. DragSourceRow is
    // read here because the click can alter the transfer state.
    Document().Edit(caption, {{DragSourceRow, 1}, {CursorRow, 1}},
                    [&] { ModifierClick(button, modifiers, doubleClick); });
}

}  // namespace vornlet
