// The sheet painter.
#include "view/SheetPainter.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <string>
#include <vector>

#include "command/CommandInterpreter.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "view/ElementSymbols.h"
#include "view/SheetGeometry.h"

namespace vornlet {
namespace {

// Rows whose band meets the exposed rectangle, widened by one row on each side: the vertical
// link of a row reaches up into the band above, and the lowest texts of a row may run a pixel
// into the band below.
struct RowRange {
    int first;
    int last;
};

// Both ends are inclusive. An exposure from row 3 to row 5 gives 2 to 6. The first row is held at
// 0, but the last may lie past the sheet, so callers clamp it themselves.
RowRange RowsToDraw(const QRect& exposed) {
    return {std::max(0, exposed.top() / RowHeight - 1), exposed.bottom() / RowHeight + 1};
}

void DrawElement(QPainter& canvas, int col, int row, const Cell& cell) {
    const auto op = [&cell](size_t k) { return std::string(cell.OperandOrEmpty(k)); };
    const ElementKind kind = cell.Kind();
    switch (kind) {
        case ElementKind::HorizontalLine:
            DrawHLine(canvas, col, row);
            break;
        case ElementKind::Inverter:
            DrawInverter(canvas, col, row);
            break;
        case ElementKind::NormallyOpen:
            DrawNOContact(canvas, col, row, op(0));
            break;
        case ElementKind::NormallyClosed:
            DrawNCContact(canvas, col, row, op(0));
            break;
        case ElementKind::RisingEdge:
            DrawRisingContact(canvas, col, row, op(0));
            break;
        case ElementKind::FallingEdge:
            DrawFallingContact(canvas, col, row, op(0));
            break;
        case ElementKind::Coil:
            // Operand 0 decides the form: a counter or timer gets the CT coil with operand 1
            // beside it, any other device the OUT coil with an empty second text.
            if (IsCounterTimerText(op(0))) {
                DrawCoil(canvas, col, row, "CT", op(0), op(1));
            } else {
                DrawCoil(canvas, col, row, "OUT", op(0), std::string());
            }
            break;
        case ElementKind::OutputInstruction:
            DrawInstruction(canvas, col, row, op(0), op(1));
            break;
        case ElementKind::FunctionBox:
            DrawFunctionBox(canvas, col, row, op(0), op(1), op(2), op(3));
            break;
        // Comparisons are recognised by IsCompare rather than by a case of their own. A kind that
        // is neither listed above nor a comparison draws nothing.
        default:
            if (IsCompare(kind))
                DrawCompareContact(canvas, col, row, KindValue(kind), op(0), op(1));
            break;
    }
}

// A damaged cell shows what can be read of it: its link when the link field reads as a
// number, its element when the kind does.
void DrawCell(QPainter& canvas, int col, int row, const Cell& cell) {
    // Readability is tested before the value is used, and separately for the two fields, so damage
    // in one does not hide the other.
    if (cell.LinkReadable() && cell.HasLink())
        DrawVLink(canvas, col, row);
    if (cell.KindReadable())
        DrawElement(canvas, col, row, cell);
}

}  // namespace

void DrawSheetFrame(QPainter& canvas, int height, const QRect& exposed) {
    const int right = LeftMargin + ColumnCount * CellWidth + 1;
    // Each rail is two one-pixel columns side by side, drawn over the full height whatever part is
    // exposed.
    for (const int x : {LeftMargin - 1, LeftMargin, right, right + 1}) {
        canvas.fillRect(x, 0, 1, height, clBlue);
    }
    const RowRange rows = RowsToDraw(exposed);
    // The ticks follow the row pitch: row 0 has its tick at y = 22, row 1 at y = 63. The limit is
    // the smaller of what the height holds and what is exposed.
    const int lastTick = std::min(height / 41, rows.last);
    for (int i = rows.first; i <= lastTick; ++i)
        canvas.fillRect(2, i * 41 + 22, 18, 1, clBlue);

    // The lowest band belongs to the END row, so a height of two rows gives LineCount 1, the
    // zero-based index of that row. It is set before the early return because DrawCursor relies on
    // it even when the END row itself is not exposed.
    LineCount = height / RowHeight - 1;
    if (LineCount < rows.first || LineCount > rows.last)
        return;
    // The line stops one column short, leaving the last column for the END coil.
    for (int col = 0; col <= ColumnCount - 2; ++col)
        DrawHLine(canvas, col, LineCount);
    DrawCoil(canvas, ColumnCount - 1, LineCount, "END", std::string(), std::string());
}

void PaintSheet(QPainter& canvas, const QRect& exposed) {
    const RowRange rows = RowsToDraw(exposed);
    // The size becomes an int before 1 is taken off, so an empty sheet gives -1 and the loop does
    // not run; in unsigned arithmetic it would wrap to a huge number.
    const int last = std::min(rows.last, static_cast<int>(LadderSheet.size()) - 1);
    CellRow cells;
    for (int row = rows.first; row <= last; ++row) {
        cells.Parse(LadderSheet[static_cast<size_t>(row)]);
        for (size_t col = 0; col < cells.Size(); ++col) {
            DrawCell(canvas, static_cast<int>(col), row, cells[col]);
        }
    }
    // The cursor inverts the pixels it finds, so it must come after the cells.
    DrawCursor(canvas, CursorCol, CursorRow);
}

void DrawCursor(QPainter& canvas, int col, int row) {
    // The END row, at LineCount, can still hold the cursor; rows below it cannot.
    if (row > LineCount)
        return;
    canvas.save();
    // This mode flips the destination bits and ignores the source, so the black of the fill has no
    // effect. The restore puts the former mode back, or later drawing on the same painter would
    // invert as well.
    canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    canvas.fillRect(CellLeft(col), CellTop(row), 50, 40, Qt::black);
    canvas.restore();
}

}  // namespace vornlet
