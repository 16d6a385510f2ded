// The sheet painter.
#include "paint/view/SheetPainter.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <string>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/command/CommandInterpreter.h"
#include "core/device/DeviceComments.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "paint/view/ElementSymbols.h"
#include "paint/view/LiveOverlay.h"
#include "paint/view/LiveSymbols.h"

namespace vornlet {
namespace {

// Rows whose band meets the exposed rectangle, widened by one row on each side: the vertical
// link of a row reaches up into the band above, and the lowest texts of a row may run a pixel
// into the band below.
struct RowRange {
    int first;
    int last;
};

RowRange RowsToDraw(const QRect& exposed) {
    return {std::max(0, exposed.top() / RowHeight - 1), exposed.bottom() / RowHeight + 1};
}

// Each kind is drawn by the routine its symbol names; a kind outside the table draws nothing.
void DrawElement(QPainter& canvas, int col, int row, const Cell& cell) {
    const ElementTraits* traits = TraitsOf(cell.Kind());
    if (traits == nullptr)
        return;
    const auto op = [&cell](size_t k) { return std::string(cell.OperandOrEmpty(k)); };
    switch (traits->symbol) {
        case ElementSymbol::None:
            break;
        case ElementSymbol::HorizontalLine:
            DrawHLine(canvas, col, row);
            break;
        case ElementSymbol::Inverter:
            DrawInverter(canvas, col, row);
            break;
        case ElementSymbol::NormallyOpenContact:
            DrawNOContact(canvas, col, row, op(0));
            break;
        case ElementSymbol::NormallyClosedContact:
            DrawNCContact(canvas, col, row, op(0));
            break;
        case ElementSymbol::RisingContact:
            DrawRisingContact(canvas, col, row, op(0));
            break;
        case ElementSymbol::FallingContact:
            DrawFallingContact(canvas, col, row, op(0));
            break;
        case ElementSymbol::Coil:
            if (IsCounterTimerText(op(0))) {
                DrawCoil(canvas, col, row, "CT", op(0), op(1));
            } else {
                DrawCoil(canvas, col, row, "OUT", op(0), std::string());
            }
            break;
        case ElementSymbol::Instruction:
            DrawInstruction(canvas, col, row, op(0), op(1));
            break;
        case ElementSymbol::CompareContact:
            DrawCompareContact(canvas, col, row, traits->kind, op(0), op(1));
            break;
        case ElementSymbol::FunctionBox:
            DrawFunctionBox(canvas, col, row, op(0), op(1), op(2), op(3));
            break;
    }
}

// The device whose name stands under the element: the one written at its top. Compares and
// boxes have no room under their operands and show their names in the tool tip only.
std::string_view NamedOperand(const Cell& cell) {
    const ElementTraits* traits = TraitsOf(cell.Kind());
    if (traits == nullptr)
        return {};
    const auto& uses = traits->operands.uses;
    const auto device = std::find(uses.begin(), uses.end(), OperandUse::Device);
    if (device == uses.end())
        return {};
    return cell.OperandOrEmpty(static_cast<size_t>(device - uses.begin()));
}

void DrawName(QPainter& canvas, int col, int row, const Cell& cell, const DeviceComments& names) {
    const OperandParse device = ParseOperand(NamedOperand(cell));
    if (!device.operand)
        return;
    const std::string_view name = names.NameOf(*device.operand);
    if (!name.empty())
        DrawDeviceName(canvas, col, row, std::string(name));
}

// A damaged cell shows what can be read of it: its link when the link field reads as a
// number, its element when the kind does.
void DrawCell(QPainter& canvas, int col, int row, const Cell& cell, const DeviceComments* names) {
    if (cell.LinkReadable() && cell.HasLink())
        DrawVLink(canvas, col, row);
    if (!cell.KindReadable())
        return;
    DrawElement(canvas, col, row, cell);
    if (names != nullptr)
        DrawName(canvas, col, row, cell, *names);
}

// The current value of a timer or counter coil stands under the coil, inside the cell and so
// left of the right rail, below its set value; those of a function box's operands right of
// the box's bracket, each at its operand's height.
void DrawValues(QPainter& canvas, int col, int row, const Cell& cell, const LiveCell& live) {
    const int y = CellTop(row);
    if (cell.Kind() == ElementKind::Coil) {
        DrawLiveValue(canvas, CellLeft(col) + 13, y + 28, live.values[0]);
    } else if (cell.Kind() == ElementKind::FunctionBox) {
        const int x = CellLeft(col) + CellWidth + 46;
        const bool twoLines = cell.OperandOrEmpty(3) == "0";
        const int tops[2][3] = {{2, 14, 26}, {6, 21, 0}};
        for (size_t k = 0; k < (twoLines ? 2u : 3u); ++k)
            DrawLiveValue(canvas, x, y + tops[twoLines][k], live.values[k]);
    }
}

// A cell in live mode: its highlight under the usual drawing, then its marks and values.
void DrawLiveCell(QPainter& canvas, int col, int row, const Cell& cell, const LiveCell& live,
                  const DeviceComments* names) {
    if (live.lit)
        DrawCellFlow(canvas, col, row);
    if (live.linkLit && cell.LinkReadable() && cell.HasLink())
        DrawLinkFlow(canvas, col, row);
    DrawCell(canvas, col, row, cell, names);
    if (live.forced)
        DrawForcedMark(canvas, col, row);
    if (cell.KindReadable())
        DrawValues(canvas, col, row, cell, live);
}

}  // namespace

void DrawSheetFrame(QPainter& canvas, int height, const QRect& exposed) {
    const int right = LeftMargin + ColumnCount * CellWidth + 1;
    const int top = std::max(0, exposed.top());
    const int bottom = std::min(height, exposed.bottom() + 1);
    if (bottom > top) {
        for (const int x : {LeftMargin - 1, LeftMargin, right, right + 1})
            canvas.fillRect(x, top, 1, bottom - top, clBlue);
    }
    const RowRange rows = RowsToDraw(exposed);
    const int lastTick = std::min(height / RowHeight, rows.last);
    for (int i = rows.first; i <= lastTick; ++i)
        canvas.fillRect(2, WireY(i), 18, 1, clBlue);

    // The END row follows from the height given; the sheet's LineCount is its own and no
    // paint changes it.
    const int endRow = height / RowHeight - 1;
    if (endRow < rows.first || endRow > rows.last)
        return;
    for (int col = 0; col <= ColumnCount - 2; ++col)
        DrawHLine(canvas, col, endRow);
    DrawCoil(canvas, ColumnCount - 1, endRow, "END", std::string(), std::string());
}

void PaintSheet(QPainter& canvas, const QRect& exposed, LiveOverlay* live,
                const DeviceComments* names) {
    PaintSheetCells(canvas, exposed, live, names);
    DrawCursor(canvas, CursorCol, CursorRow);
}

void PaintSheetCells(QPainter& canvas, const QRect& exposed, LiveOverlay* live,
                     const DeviceComments* names) {
    const RowRange rows = RowsToDraw(exposed);
    const int last = std::min(rows.last, static_cast<int>(LadderSheet.size()) - 1);
    CellRow cells;
    for (int row = rows.first; row <= last; ++row) {
        cells.Parse(LadderSheet[static_cast<size_t>(row)]);
        for (size_t col = 0; col < cells.Size(); ++col) {
            const int c = static_cast<int>(col);
            if (live != nullptr) {
                DrawLiveCell(canvas, c, row, cells[col], live->CellAt(row, c), names);
            } else {
                DrawCell(canvas, c, row, cells[col], names);
            }
        }
    }
}

void DrawCursor(QPainter& canvas, int col, int row) {
    if (row > LineCount)
        return;
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_NotDestination);
    canvas.fillRect(CellLeft(col), CellTop(row), 50, 40, Qt::black);
    canvas.restore();
}

}  // namespace vornlet
