// The row-scrolling area of the ladder view.
#include "gui/view/LadderScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

#include "core/sheet/LadderSheet.h"
#include "gui/view/LadderView.h"

namespace vornlet {

// Turns scroll bar positions into the sheet origin from which the ladder view, installed as the
// viewport, draws. The vertical bar counts rows and the horizontal one pixels. A new sheet height
// or widget size goes through UpdateRanges and a moved bar through scrollContentsBy; both end in
// UpdateOrigin.
LadderScrollArea::LadderScrollArea(QWidget* parent)
    : QAbstractScrollArea(parent), view_(new LadderView) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setViewport(view_);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    UpdateRanges();
}

void LadderScrollArea::SetSheetHeight(int height) {
    sheetRows_ = std::max(1, height / RowHeight);
    UpdateRanges();
    view_->update();
}

int LadderScrollArea::TopRow() const {
    return verticalScrollBar()->value();
}

int LadderScrollArea::VisibleRows() const {
    return std::max(1, viewport()->height() / RowHeight);
}

void LadderScrollArea::ShowSheetRect(const QRect& rect) {
    QScrollBar* rows = verticalScrollBar();
    const int top = std::max(0, rect.top() / RowHeight);
    const int bottom = std::max(top, rect.bottom() / RowHeight);
    if (top < rows->value()) {
        rows->setValue(top);
    } else if (bottom >= rows->value() + VisibleRows()) {
        // With 10 rows visible from row 0, rows 12 to 14 scroll to 14 - 10 + 1 = 5. Rows 12 to 30
        // do not fit, so min picks 12 and their top is shown.
        rows->setValue(std::min(top, bottom - VisibleRows() + 1));
    }
    QScrollBar* sideways = horizontalScrollBar();
    const int width = viewport()->width();
    if (rect.left() < sideways->value() || rect.width() > width) {
        sideways->setValue(rect.left());
    } else if (rect.right() >= sideways->value() + width) {
        sideways->setValue(rect.right() - width + 1);
    }
}

// The view paints and reports its presses itself; the area keeps resizing, scrolling by keys
// and the wheel.
bool LadderScrollArea::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
            // False lets the event go on to the view's own handlers.
            return false;
        default:
            return QAbstractScrollArea::viewportEvent(event);
    }
}

void LadderScrollArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

void LadderScrollArea::scrollContentsBy(int, int) {
    UpdateOrigin();
}

// The last position shows the END row at the bottom of the view.
void LadderScrollArea::UpdateRanges() {
    const int visible = VisibleRows();
    QScrollBar* rows = verticalScrollBar();
    rows->setPageStep(visible);
    // With 101 rows of which 20 are visible, the last position is 81, showing rows 81 to 100.
    rows->setRange(0, std::max(0, sheetRows_ - visible));
    QScrollBar* sideways = horizontalScrollBar();
    sideways->setPageStep(viewport()->width());
    sideways->setRange(0, std::max(0, LadderView::ViewWidth - viewport()->width()));
    // Qt calls scrollContentsBy only when a bar's value changes, so the origin is also set here;
    // SetOrigin ignores an unchanged one.
    UpdateOrigin();
}

void LadderScrollArea::UpdateOrigin() {
    view_->SetOrigin({horizontalScrollBar()->value(), verticalScrollBar()->value() * RowHeight});
}

}  // namespace vornlet
