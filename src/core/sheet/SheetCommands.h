// The editing operations of the sheet as commands of the document: each runs its operation
// and keeps the change as one undoable step named as the Edit menu shows it. The editor calls
// these, never the operations beneath them.
#pragma once

#include "core/sheet/CellBlock.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/SheetDocument.h"

namespace vornlet {

// On the cursor cell or row, as the operations of the same names.
void DeleteElementCommand();
void AutoLineCommand();
void InsertLineCommand();
void DeleteLineCommand();
// Empties the cells of rect ("Cut"; the clipboard is the caller's).
void CutCellsCommand(const CellRect& rect);
// Writes block with its top-left cell at (col, row); the caller has checked that it fits.
void PasteCellsCommand(const CellBlock& block, int col, int row);
// The modifier-click protocol for a press that has moved the cursor already; the move or
// copy of a cell it makes is a step of its own.
void ModifierClickCommand(PressButton button, unsigned modifiers, bool doubleClick);

}  // namespace vornlet
