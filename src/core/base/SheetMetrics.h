// The sheet's metrics: cells in a row and the pixel sizes of the ladder view. The sheet, the
// compiler, the editor's view, the pictures vornletc renders and the printout all take their
// sizes from here; view/SheetGeometry.h computes positions from them.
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

}  // namespace vornlet
