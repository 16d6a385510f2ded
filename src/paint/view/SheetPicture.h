// Pictures of the sheet for documents: the lines of LadderSheet drawn by the view's own painter
// onto an image or an SVG file, without the cursor.
#pragma once

#include <QByteArray>
#include <QImage>

class QPainter;

namespace vornlet {

// Lines first to last of the sheet, counted from 1; the line after the last ladder line is the
// END line. Out of range lines are clamped to 1 and the END line.
struct LineRange {
    int first = 1;
    int last = 0;  // 0: through the END line
};

// Paints the lines onto a canvas from its origin down, as the view paints them.
void PaintSheetLines(QPainter& canvas, LineRange lines);

// The lines as the view paints them: the button face, rails, ticks, elements, END line, no
// cursor. 708 pixels wide, 41 per line.
QImage SheetImage(LineRange lines);
// The same lines as an SVG document.
QByteArray SheetSvg(LineRange lines);

}  // namespace vornlet
