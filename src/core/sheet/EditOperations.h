// Editing operations on the sheet other than typing an element, and the modifier-click
// transfer that moves and copies cells.
#pragma once

namespace vornlet {

// Read-only views of the document's modifier-click transfer.
extern const bool& DragPending;
extern const int& DragSourceCol;
extern const int& DragSourceRow;

// Disarms the modifier-click transfer; part of the sheet module's start-up.
void ResetDragState();

// Empties a cell, link included, and repaints; nothing at or below the END row.
void DeleteElement(int col, int row);
// Turns every empty cell of the line into a horizontal line and repaints.
void AutoLineRow(int row);
// Inserts an empty line at the cursor row (on the END row: after the last line).
void InsertLine();
// Deletes the line at the cursor row; never the last remaining line nor the END row.
void DeleteLine();
// Copies (mode 0) or moves (mode 1) a cell; the copy arrives without a vertical link.
void MoveCell(int srcCol, int srcRow, int dstCol, int dstRow, int mode);

// What a mouse press on the ladder view brings to the modifier-click protocol.
enum class PressButton { Left, Right, Middle, Other };
enum ModifierKey : unsigned { ShiftKey = 1, AltKey = 2, CtrlKey = 4, OtherModifier = 8 };

// Runs the protocol for one press, after the press has moved the cursor: Shift+left arms,
// Alt+left moves, Ctrl+left copies and stays armed, any other press disarms.
void ModifierClick(PressButton button, unsigned modifiers, bool doubleClick);

}  // namespace vornlet
