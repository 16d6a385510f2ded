// The live-mode marks.
#include "paint/view/LiveSymbols.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {

void DrawCellFlow(QPainter& canvas, int col, int row) {
    canvas.fillRect(CellLeft(col), CellTop(row), CellWidth, RowHeight, clLiveFlow);
}

void DrawLinkFlow(QPainter& canvas, int col, int row) {
    if (row == 0 || col == ColumnCount - 1 || row == LineCount)
        return;
    // Between the two wires, which keep their own colour.
    const int x = CellLeft(col) + 49;
    // The band starts just under the upper wire and its height stops it just above this row's
    // wire. It covers columns 49 to 51, so DrawVLink's line at 50 runs down its middle.
    const int top = WireY(row - 1) + 1;
    canvas.fillRect(x, top, 3, WireY(row) - top, clLiveFlow);
}

void DrawForcedMark(QPainter& canvas, int col, int row) {
    // Covers columns 2 to 6, clear of the device text that starts at 13.
    canvas.fillRect(CellLeft(col) + 2, CellTop(row) + 3, 5, 5, clPurple);
}

void DrawLiveValue(QPainter& canvas, int x, int y, const std::string& value) {
    // DrawValues passes its values on unchecked, so empty ones are dropped here.
    if (value.empty())
        return;
    canvas.setPen(clGreen);
    canvas.drawText(x, y + QFontMetrics(canvas.font()).ascent(), QString::fromLatin1(value));
}

}  // namespace vornlet
