// Pixel geometry of the ladder view.
#include "view/SheetGeometry.h"

#include "sheet/LadderSheet.h"

namespace vornlet {

int CellLeft(int col) {
    return LeftMargin + 1 + col * CellWidth;
}

int CellTop(int row) {
    return row * RowHeight;
}

int WireY(int row) {
    return CellTop(row) + WireOffset;
}

void HitTestCell(int x, int y) {
    if (x >= LeftMargin + 1 + CellWidth * ColumnCount)
        return;
    // C++ integer division truncates toward zero, as the column rule needs.
    CursorCol = (x - LeftMargin - 1) / CellWidth;
    CursorRow = y / RowHeight;
}

}  // namespace vornlet
