// The sheet painter.
#include "view/SheetPainter.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "command/CommandInterpreter.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"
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

RowRange RowsToDraw(const QRect& exposed) {
    return {std::max(0, exposed.top() / RowHeight - 1), exposed.bottom() / RowHeight + 1};
}

std::optional<int> ReadInt(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

const std::string& Item(const std::vector<std::string>& items, size_t index) {
    static const std::string none;
    return index < items.size() ? items[index] : none;
}

void DrawElement(QPainter& canvas, int col, int row, int kind,
                 const std::vector<std::string>& ops) {
    const std::string& op0 = Item(ops, 0);
    const std::string& op1 = Item(ops, 1);
    switch (kind) {
        case 1:
            DrawHLine(canvas, col, row);
            break;
        case 2:
            DrawInverter(canvas, col, row);
            break;
        case 4:
            DrawNOContact(canvas, col, row, op0);
            break;
        case 5:
            DrawNCContact(canvas, col, row, op0);
            break;
        case 6:
            DrawRisingContact(canvas, col, row, op0);
            break;
        case 7:
            DrawFallingContact(canvas, col, row, op0);
            break;
        case 8:
            if (IsCounterTimerText(op0)) {
                DrawCoil(canvas, col, row, "CT", op0, op1);
            } else {
                DrawCoil(canvas, col, row, "OUT", op0, std::string());
            }
            break;
        case 9:
            DrawInstruction(canvas, col, row, op0, op1);
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            DrawCompareContact(canvas, col, row, kind, op0, op1);
            break;
        case 16:
            DrawFunctionBox(canvas, col, row, op0, op1, Item(ops, 2), Item(ops, 3));
            break;
        default:
            break;
    }
}

void DrawCell(QPainter& canvas, int col, int row, const std::string& cellText) {
    std::vector<std::string> fields;
    SplitText(cellText, '@', fields);
    std::vector<std::string> items;
    SplitText(Item(fields, 1), '&', items);
    if (ReadInt(Item(items, 0)) == 3)
        DrawVLink(canvas, col, row);
    SplitText(Item(fields, 2), '&', items);
    if (const std::optional<int> kind = ReadInt(Item(fields, 0))) {
        DrawElement(canvas, col, row, *kind, items);
    }
}

}  // namespace

void DrawSheetFrame(QPainter& canvas, int height, const QRect& exposed) {
    const int right = LeftMargin + ColumnCount * CellWidth + 1;
    for (const int x : {LeftMargin - 1, LeftMargin, right, right + 1}) {
        canvas.fillRect(x, 0, 1, height, clBlue);
    }
    const RowRange rows = RowsToDraw(exposed);
    const int lastTick = std::min(height / 41, rows.last);
    for (int i = rows.first; i <= lastTick; ++i)
        canvas.fillRect(2, i * 41 + 22, 18, 1, clBlue);

    LineCount = height / RowHeight - 1;
    if (LineCount < rows.first || LineCount > rows.last)
        return;
    for (int col = 0; col <= ColumnCount - 2; ++col)
        DrawHLine(canvas, col, LineCount);
    DrawCoil(canvas, ColumnCount - 1, LineCount, "END", std::string(), std::string());
}

void PaintSheet(QPainter& canvas, const QRect& exposed) {
    const RowRange rows = RowsToDraw(exposed);
    const int last = std::min(rows.last, static_cast<int>(LadderSheet.size()) - 1);
    std::vector<std::string> cells;
    for (int row = rows.first; row <= last; ++row) {
        SplitText(LadderSheet[static_cast<size_t>(row)], ';', cells);
        for (size_t col = 0; col < cells.size(); ++col) {
            DrawCell(canvas, static_cast<int>(col), row, cells[col]);
        }
    }
    DrawCursor(canvas, CursorCol, CursorRow);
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
