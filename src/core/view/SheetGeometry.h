// Pixel geometry of the ladder view: its metrics, where a cell lies, where its wire runs, and
// which cell a mouse press hits. The editor's view, the pictures vornletc renders and the
// printout all take their sizes from here.
#pragma once

namespace vornlet {

// Cells in a sheet row.
inline constexpr int ColumnCount = 12;
// Width of a cell in pixels.
inline constexpr int CellWidth = 51;
// Height of a ladder line in pixels.
inline constexpr int RowHeight = 41;
// Pixels left of the left rail; the rail itself is the next one.
inline constexpr int LeftMargin = 24;
// How far below the top of its line the rung wire runs.
inline constexpr int WireOffset = 22;
// Width of the whole view: the rails, the cells and the room for the output boxes.
inline constexpr int SheetWidth = 708;

// x of the first pixel of column col: LeftMargin + 1 + col * CellWidth.
int CellLeft(int col);
// y of the first pixel of row row: row * RowHeight.
int CellTop(int row);
// y of the rung wire in row row: CellTop + WireOffset.
int WireY(int row);

// Moves the cursor to the cell under view position (x, y); a press right of the last column
// (x >= 637) moves nothing. The division truncates toward zero, so the left margin answers
// for column 0, and the row is not limited: the END row band gives the END row.
void HitTestCell(int x, int y);

}  // namespace vornlet
