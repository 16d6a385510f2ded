// Pictures of the sheet for documents: the lines of LadderSheet drawn by the view's own painter
// onto an image or an SVG file, without the cursor.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

class QPainter;

namespace vornlet {

// Lines first to last of the sheet, counted from 1; the line after the last ladder line is the
// END line. Out of range lines are clamped to 1 and the END line.
struct LineRange {
    int first = 1;
    int last = 0;  // 0: through the END line
};

// The tallest PNG that readers take: libpng refuses a taller image unless it is told
// otherwise, and so do the programs built on it (Qt's writer among them).
inline constexpr int MaxPngHeight = 1'000'000;

// The height in pixels of the picture of these lines of the sheet.
long long SheetPictureHeight(LineRange lines);

// Paints the lines onto a canvas from its origin down, as the view paints them.
void PaintSheetLines(QPainter& canvas, LineRange lines);

// The lines as the view paints them: the button face, rails, ticks, elements, END line, no
// cursor. 708 pixels wide, 41 per line. A null image when there is no memory for it.
QImage SheetImage(LineRange lines);
// The same lines as an SVG document, every coordinate exact.
QByteArray SheetSvg(LineRange lines);
// The PNG file of SheetImage; no value when no PNG of it can be made (taller than
// MaxPngHeight, no memory, a failed encoding).
std::optional<QByteArray> SheetPng(LineRange lines);

}  // namespace vornlet
