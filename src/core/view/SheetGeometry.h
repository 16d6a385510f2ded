// Pixel geometry of the ladder view: where a cell lies, where its wire runs, and which cell a
// mouse press hits, from the metrics of core/base/SheetMetrics.h.
#pragma once

#include <optional>

#include "core/base/SheetMetrics.h"
#include "core/sheet/SheetDocument.h"

namespace vornlet {

// x of the first pixel of column col: LeftMargin + 1 + col * CellWidth.
int CellLeft(int col);
// y of the first pixel of row row: row * RowHeight.
int CellTop(int row);
// y of the rung wire in row row: CellTop + WireOffset.
int WireY(int row);

// The cell under view position (x, y), where a press puts the cursor; none right of the last
// column (x >= 637). The division truncates toward zero, so the left margin answers for
// column 0, and the row is not limited: the END row band gives the END row.
std::optional<CursorCell> HitTestCell(int x, int y);

}  // namespace vornlet
