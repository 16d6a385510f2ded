// The picture is painted as the view paints its exposed rectangle: the frame and the sheet for
// the band of the chosen lines, on a canvas moved up so that the first of them is at the top.
#include "view/SheetPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "sheet/LadderSheet.h"
#include "view/SheetGeometry.h"
#include "view/SheetPainter.h"
#include "view/ViewColours.h"
#include "view/ViewFonts.h"

namespace vornlet {

namespace {

constexpr int kViewWidth = 708;

struct Band {
    int firstRow;
    int rows;
};

Band BandOf(LineRange lines) {
    const int endLine = static_cast<int>(LadderSheet.size()) + 1;
    const int first = std::clamp(lines.first, 1, endLine);
    const int last = lines.last <= 0 ? endLine : std::clamp(lines.last, first, endLine);
    return {first - 1, last - first + 1};
}

void PaintBand(QPainter& canvas, Band band) {
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setFont(SheetFont());
    canvas.fillRect(0, 0, kViewWidth, band.rows * RowHeight, clBtnFace);
    canvas.translate(0, -CellTop(band.firstRow));
    const QRect exposed(0, CellTop(band.firstRow), kViewWidth, band.rows * RowHeight);
    const int height = (static_cast<int>(LadderSheet.size()) + 1) * RowHeight;
    // A document shows no cursor: the painter leaves out a cursor below the END line.
    const int cursorRow = CursorRow;
    CursorRow = static_cast<int>(LadderSheet.size()) + 1;
    DrawSheetFrame(canvas, height, exposed);
    PaintSheet(canvas, exposed);
    CursorRow = cursorRow;
}

}  // namespace

void PaintSheetLines(QPainter& canvas, LineRange lines) {
    canvas.save();
    PaintBand(canvas, BandOf(lines));
    canvas.restore();
}

QImage SheetImage(LineRange lines) {
    const Band band = BandOf(lines);
    QImage image(kViewWidth, band.rows * RowHeight, QImage::Format_RGB32);
    QPainter canvas(&image);
    PaintBand(canvas, band);
    return image;
}

QByteArray SheetSvg(LineRange lines) {
    const Band band = BandOf(lines);
    QByteArray document;
    QBuffer buffer(&document);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kViewWidth, band.rows * RowHeight));
    svg.setViewBox(QRect(0, 0, kViewWidth, band.rows * RowHeight));
    svg.setTitle(QStringLiteral("Vornlet ladder diagram"));
    {
        QPainter canvas(&svg);
        PaintBand(canvas, band);
    }
    return document;
}

}  // namespace vornlet
