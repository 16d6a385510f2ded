// The ladder view widget.
#include "view/LadderView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "view/SheetPainter.h"
#include "view/ViewFonts.h"

namespace vornlet {

LadderView::LadderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setFixedWidth(ViewWidth);
    resize(ViewWidth, 82);
    setFont(SheetFont());
    setAutoFillBackground(false);
}

void LadderView::SetLiveOverlay(LiveOverlay* overlay) {
    live_ = overlay;
    update();
}

void LadderView::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    DrawSheetFrame(canvas, height(), event->rect());
    PaintSheet(canvas, event->rect(), live_);
}

void LadderView::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint(), false);
}

void LadderView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint(), true);
}

void LadderView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos());
}

}  // namespace vornlet
