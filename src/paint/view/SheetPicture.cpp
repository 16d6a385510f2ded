// The picture is painted as the view paints its exposed rectangle: the frame and the sheet for
// the band of the chosen lines, on a canvas moved up so that the first of them is at the top.
#include "paint/view/SheetPicture.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "paint/view/SheetPainter.h"
#include "paint/view/SvgCanvas.h"
#include "paint/view/ViewColours.h"
#include "paint/view/ViewFonts.h"

namespace vornlet {

namespace {

// A run of sheet rows counted from 0; BandOf makes rows at least 1.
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
    canvas.fillRect(0, 0, SheetWidth, band.rows * RowHeight, clBtnFace);
    // The background is filled in picture coordinates, so it must come before this shift;
    // everything after it uses sheet coordinates.
    canvas.translate(0, -CellTop(band.firstRow));
    const QRect exposed(0, CellTop(band.firstRow), SheetWidth, band.rows * RowHeight);
    // The whole sheet's height, not the band's, because DrawSheetFrame derives the END row from
    // it: 10 stored rows give row 10.
    const int height = (static_cast<int>(LadderSheet.size()) + 1) * RowHeight;
    // A document shows no cursor.
    DrawSheetFrame(canvas, height, exposed);
    PaintSheetCells(canvas, exposed);
}

}  // namespace

long long SheetPictureHeight(LineRange lines) {
    // Widened before multiplying, so a very long sheet does not overflow int.
    return static_cast<long long>(BandOf(lines).rows) * RowHeight;
}

void PaintSheetLines(QPainter& canvas, LineRange lines) {
    // PaintBand changes the font, the render hint and the origin; the caller gets its own back.
    canvas.save();
    PaintBand(canvas, BandOf(lines));
    canvas.restore();
}

QImage SheetImage(LineRange lines) {
    const Band band = BandOf(lines);
    QImage image(SheetWidth, band.rows * RowHeight, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    QPainter canvas(&image);
    PaintBand(canvas, band);
    return image;
}

QByteArray SheetSvg(LineRange lines) {
    const Band band = BandOf(lines);
    SvgCanvas svg(QSize(SheetWidth, band.rows * RowHeight),
                  QStringLiteral("Vornlet ladder diagram"));
    {
        // The block ends the painter before the document is read.
        QPainter canvas(&svg);
        PaintBand(canvas, band);
    }
    return svg.Document();
}

std::optional<QByteArray> SheetPng(LineRange lines) {
    // Checked first, so that no image is allocated for a picture that is too tall.
    if (SheetPictureHeight(lines) > MaxPngHeight)
        return std::nullopt;
    const QImage image = SheetImage(lines);
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

}  // namespace vornlet
