// Pixel geometry of the ladder view.
#include "core/view/SheetGeometry.h"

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

std::optional<CursorCell> HitTestCell(int x, int y) {
    if (x >= LeftMargin + 1 + CellWidth * ColumnCount)
        return std::nullopt;
    // C++ integer division truncates toward zero, as the column rule needs.
    return CursorCell{(x - LeftMargin - 1) / CellWidth, y / RowHeight};
}

}  // namespace vornlet
