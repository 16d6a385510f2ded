// The ladder view widget.
#include "view/LadderView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "sheet/LadderSheet.h"
#include "view/SheetGeometry.h"
#include "view/SheetPainter.h"
#include "view/ViewFonts.h"

namespace vornlet {

namespace {

// The frame of a selection stands apart from the blue of the symbols.
const QColor kSelectionColour(255, 128, 0);

QRect SelectionPixels(const CellRect& rect) {
    return {CellLeft(rect.left), CellTop(rect.top), rect.width * CellWidth,
            rect.height * RowHeight};
}

}  // namespace

LadderView::LadderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    resize(ViewWidth, 82);
    setFont(SheetFont());
    setAutoFillBackground(false);
}

void LadderView::SetOrigin(QPoint origin) {
    if (origin == origin_)
        return;
    origin_ = origin;
    update();
}

void LadderView::SetLiveOverlay(LiveOverlay* overlay) {
    live_ = overlay;
    update();
}

void LadderView::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // The painter works in the sheet's pixels; only the exposed rows are drawn, so a view
    // far down a long sheet costs what one at its top does.
    canvas.translate(-origin_);
    const QRect exposed = event->rect().translated(origin_);
    DrawSheetFrame(canvas, SheetViewHeight(), exposed);
    PaintSheet(canvas, exposed, live_);
    if (selection_) {
        canvas.setPen(QPen(kSelectionColour, 2));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(SelectionPixels(*selection_).adjusted(1, 1, -1, -1));
    }
}

void LadderView::SetSelection(std::optional<CellRect> selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    update();
}

QPoint LadderView::SheetPosition(const QMouseEvent& event) const {
    return event.position().toPoint() + origin_;
}

void LadderView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        emit mouseDragged(SheetPosition(*event));
}

void LadderView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), SheetPosition(*event), false);
}

void LadderView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    emit mousePressed(event->button(), event->modifiers(), SheetPosition(*event), true);
}

void LadderView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos());
}

}  // namespace vornlet
