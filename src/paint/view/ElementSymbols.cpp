// The element symbols. Lines are laid down pixel by pixel so that a line from P to Q covers
// P up to but not including Q on every paint engine, whatever its own end-point rule.
#include "paint/view/ElementSymbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "core/codec/CellCodec.h"
#include "core/device/InstructionTable.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {
namespace {

// Every stroke is built from filled rectangles, here a single pixel, because fillRect leaves no
// doubt about which pixels it covers and needs no pen.
void Pixel(QPainter& canvas, int x, int y) {
    canvas.fillRect(x, y, 1, 1, clBlue);
}

// A stroke leaves out its end point, so strokes that meet must be ordered so that one of them
// starts at the shared pixel. A line whose two ends are equal draws nothing.
void Line(QPainter& canvas, int x1, int y1, int x2, int y2) {
    if (y1 == y2) {
        // Drawn leftwards, the rectangle starts one pixel after the excluded end: from x1 = 10 to
        // x2 = 7 it gives left = 8 and width 3, pixels 8 to 10. The vertical case below works the
        // same way.
        const int left = x1 < x2 ? x1 : x2 + 1;
        canvas.fillRect(left, y1, std::abs(x2 - x1), 1, clBlue);
        return;
    }
    if (x1 == x2) {
        const int top = y1 < y2 ? y1 : y2 + 1;
        canvas.fillRect(x1, top, 1, std::abs(y2 - y1), clBlue);
        return;
    }
    // Bresenham; the symbols only use 45-degree slants, where it has no ties to break.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        Pixel(canvas, x, y);
        // Both tests use the value taken before error changes, so one pass can step in x and y
        // together. For a slant of 12 by 12, error starts at 0, goes to -12 and back to 0, and
        // each pass moves diagonally.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void Text(QPainter& canvas, int x, int y, const std::string& text) {
    if (text.empty())
        return;
    canvas.setPen(clRed);
    // drawText takes the baseline, so the font's ascent is added to make y the top of the text.
    // The font must therefore be set on the canvas before any symbol is drawn.
    canvas.drawText(x, y + QFontMetrics(canvas.font()).ascent(), QString::fromLatin1(text));
}

void Wire(QPainter& canvas, int x1, int x2, int row) {
    Line(canvas, x1, WireY(row), x2, WireY(row));
}

// The part shared by the four plain contacts: device text, two wires and two plates, at x + 20 and
// x + 30. The plates cover y + 15 to y + 28, and callers add their own mark between them
// afterwards.
void ContactBody(QPainter& canvas, int col, int row, const std::string& device) {
    const int x = CellLeft(col);
    const int y = CellTop(row);
    Text(canvas, x + 13, y + 2, device);
    Wire(canvas, x, x + 20, row);
    Wire(canvas, x + 30, x + CellWidth, row);
    Line(canvas, x + 20, y + 15, x + 20, y + 29);
    Line(canvas, x + 30, y + 15, x + 30, y + 29);
}

// The opening bracket of a coil, its ends bending towards dir (+1 right, -1 left); edge is
// the column of its long stroke.
void CoilArc(QPainter& canvas, int edge, int y, int dir) {
    for (int py = y + 19; py <= y + 25; ++py)
        Pixel(canvas, edge, py);
    for (int py = y + 18; py <= y + 26; ++py)
        Pixel(canvas, edge + dir, py);
    // The ends step outwards one pixel per column, mirrored about y + 22: step 2 marks y + 17 and
    // y + 27, step 4 marks y + 15 and y + 29.
    for (int step = 2; step <= 4; ++step) {
        Pixel(canvas, edge + step * dir, y + 19 - step);
        Pixel(canvas, edge + step * dir, y + 25 + step);
    }
}

// The brackets of an instruction or function box, the right one at rightX.
void BoxBrackets(QPainter& canvas, int x, int y, int rightX) {
    // The vertical strokes stop at y + 35, so the bottom corners are filled only because the
    // horizontal strokes at y + 36 start there. Swapping the ends of one of those would leave a
    // gap in the corner.
    Line(canvas, x + 7, y + 8, x + 7, y + 36);
    Line(canvas, x + 7, y + 36, x + 12, y + 36);
    Line(canvas, rightX, y + 8, rightX, y + 36);
    Line(canvas, rightX, y + 36, rightX - 5, y + 36);
    Line(canvas, rightX, y + 8, rightX - 5, y + 8);
    Line(canvas, x + 7, y + 8, x + 12, y + 8);
}

}  // namespace

void DrawHLine(QPainter& canvas, int col, int row) {
    Wire(canvas, CellLeft(col), CellLeft(col) + CellWidth, row);
}

void DrawInverter(QPainter& canvas, int col, int row) {
    DrawHLine(canvas, col, row);
    const int x = CellLeft(col);
    const int y = CellTop(row);
    // The slash crosses the full wire drawn just before; its pixels run from (19, 28) to (30, 17)
    // within the cell.
    Line(canvas, x + 19, y + 28, x + 31, y + 16);
}

void DrawVLink(QPainter& canvas, int col, int row) {
    if (row == 0 || col == ColumnCount - 1 || row == LineCount)
        return;
    const int x = CellLeft(col) + 50;
    // Runs from the wire of the row above down to one pixel short of this row's wire. DrawLinkFlow
    // centres its band on this column and repeats the guard above, so the two must change
    // together.
    Line(canvas, x, WireY(row) - RowHeight, x, WireY(row));
}

void DrawNOContact(QPainter& canvas, int col, int row, const std::string& device) {
    ContactBody(canvas, col, row, device);
}

void DrawNCContact(QPainter& canvas, int col, int row, const std::string& device) {
    ContactBody(canvas, col, row, device);
    const int x = CellLeft(col);
    const int y = CellTop(row);
    // Fills the ten columns x + 20 to x + 29, so the slash starts on the left plate and stops just
    // before the right one.
    Line(canvas, x + 20, y + 27, x + 30, y + 17);
}

void DrawRisingContact(QPainter& canvas, int col, int row, const std::string& device) {
    ContactBody(canvas, col, row, device);
    const int x = CellLeft(col);
    const int y = CellTop(row);
    // The stem ends at y + 18; the tip at y + 17 comes from the two head strokes, which both start
    // there.
    Line(canvas, x + 25, y + 27, x + 25, y + 17);
    Line(canvas, x + 25, y + 17, x + 22, y + 20);
    Line(canvas, x + 25, y + 17, x + 28, y + 20);
}

void DrawFallingContact(QPainter& canvas, int col, int row, const std::string& device) {
    ContactBody(canvas, col, row, device);
    const int x = CellLeft(col);
    const int y = CellTop(row);
    // The rising arrow turned over: the stem stops at y + 26 and the head strokes supply the tip
    // at y + 27.
    Line(canvas, x + 25, y + 16, x + 25, y + 27);
    Line(canvas, x + 25, y + 27, x + 22, y + 24);
    Line(canvas, x + 25, y + 27, x + 28, y + 24);
}

void DrawCoil(QPainter& canvas, int col, int row, const std::string& style,
              const std::string& device, const std::string& setValue) {
    const int x = CellLeft(col);
    const int y = CellTop(row);
    // Distances from the cell's left edge that set the gap between the brackets. Each style picks
    // its own pair, and an unknown style returns before anything is drawn.
    int left = 0;
    int right = 0;
    if (style == "OUT") {
        left = 20;
        right = 30;
        Text(canvas, x + 13, y + 2, device);
    } else if (style == "CT") {
        left = 5;
        right = 45;
        Text(canvas, x + 13, y + 2, device);
        Text(canvas, x + 13, y + 17, setValue);
    } else if (style == "END") {
        left = 10;
        right = 40;
        Text(canvas, x + 16, y + 16, "End");
    } else {
        return;
    }
    // Both brackets stand 3 pixels outside the gap. For "OUT" the left wire covers x to x + 16 and
    // the bracket's edge is at x + 17; on the right, the edge and the wire's first pixel share x +
    // 33.
    Wire(canvas, x, x + left - 3, row);
    Wire(canvas, x + right + 3, x + CellWidth, row);
    CoilArc(canvas, x + left - 3, y, 1);
    CoilArc(canvas, x + right + 3, y, -1);
}

void DrawInstruction(QPainter& canvas, int col, int row, const std::string& mnemonic,
                     const std::string& device) {
    const int x = CellLeft(col);
    const int y = CellTop(row);
    Text(canvas, x + 13, y + 2, device);
    Text(canvas, x + 13, y + 16, mnemonic);
    Wire(canvas, x, x + 7, row);
    Wire(canvas, x + 43, x + CellWidth, row);
    // The right bracket stands at x + 43, where the right wire begins, so box and wire join
    // without a gap.
    BoxBrackets(canvas, x, y, x + 43);
}

namespace {

// The sign's left edge in the cell: one character stands near the middle of the plates, two
// fill them.
int SignLeft(std::string_view sign) {
    if (sign.size() != 1)
        return 20;
    // Any other single character, such as "<", starts at 23. The offsets count from the cell's
    // left edge, with the plates at 15 and 35.
    return sign == "=" ? 22 : sign == ">" ? 24 : 23;
}

}  // namespace

void DrawCompareContact(QPainter& canvas, int col, int row, ElementKind kind,
                        const std::string& first, const std::string& second) {
    const CompareSign* compare = CompareSignOf(kind);
    if (compare == nullptr)
        return;
    const std::string sign(compare->sign);
    const int x = CellLeft(col);
    const int y = CellTop(row);
    Text(canvas, x + 13, y + 2, first);
    Wire(canvas, x, x + 15, row);
    Wire(canvas, x + 35, x + CellWidth, row);
    // The plates stand 20 pixels apart, against 10 in ContactBody, to leave room for a sign of two
    // characters.
    Line(canvas, x + 15, y + 15, x + 15, y + 29);
    Line(canvas, x + 35, y + 15, x + 35, y + 29);
    Text(canvas, x + 13, y + 28, second);
    Text(canvas, x + SignLeft(sign), y + 15, sign);
}

void DrawFunctionBox(QPainter& canvas, int col, int row, const std::string& mnemonic,
                     const std::string& a, const std::string& b, const std::string& c) {
    const int x = CellLeft(col);
    const int y = CellTop(row);
    Text(canvas, x + 13, y + 16, mnemonic);
    // A fourth operand of exactly "0" selects the two-line layout and is not shown; any other
    // text, even an empty one, selects three lines. DrawValues in the sheet painter repeats this
    // test and these text heights, so a change here must be made there too.
    if (c == "0") {
        Text(canvas, x + 55, y + 6, a);
        Text(canvas, x + 55, y + 21, b);
    } else {
        Text(canvas, x + 55, y + 2, a);
        Text(canvas, x + 55, y + 14, b);
        Text(canvas, x + 55, y + 26, c);
    }
    Wire(canvas, x, x + 7, row);
    // The right bracket lies 43 pixels into the next cell, and no wire leaves the box on that
    // side. Live values start 3 pixels beyond it.
    BoxBrackets(canvas, x, y, x + CellWidth + 43);
}

void DrawDeviceName(QPainter& canvas, int col, int row, const std::string& name) {
    const QFontMetrics metrics(canvas.font());
    // Measured in the canvas font, the one it is drawn in. Starting at x + 1, a text of 48 pixels
    // ends at x + 48.
    const QString text =
        metrics.elidedText(QString::fromLatin1(name), Qt::ElideRight, DeviceNameWidth);
    canvas.setPen(clGreen);
    canvas.drawText(CellLeft(col) + 1, CellTop(row) + DeviceNameTop + metrics.ascent(), text);
}

}  // namespace vornlet
