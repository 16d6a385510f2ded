// The ladder view widget.
#include "gui/view/LadderView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "core/codec/CellCodec.h"
#include "core/device/DeviceComments.h"
#include "core/sheet/LadderSheet.h"
#include "core/view/SheetGeometry.h"
#include "paint/view/MarginMarks.h"
#include "paint/view/SheetPainter.h"
#include "paint/view/ViewFonts.h"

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
    resize(ViewWidth, 2 * RowHeight);
    setFont(SheetFont());
    setAutoFillBackground(false);
}

void LadderView::SetOrigin(QPoint origin) {
    // The scroll area sets the origin on every range update, so an equal one must not cause a
    // repaint.
    if (origin == origin_)
        return;
    origin_ = origin;
    update();
}

void LadderView::SetLiveOverlay(LiveOverlay* overlay) {
    // Only the pointer is kept and each paint passes it on, so the overlay must outlive its use
    // here or be replaced first.
    live_ = overlay;
    update();
}

void LadderView::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // The painter works in the sheet's pixels; only the exposed rows are drawn, so a view
    // far down a long sheet costs what one at its top does.
    canvas.translate(-origin_);
    // The event's rectangle is in widget pixels and the drawing calls expect sheet pixels. With an
    // origin of (0, 320), a rectangle starting at y 0 becomes one starting at y 320.
    const QRect exposed = event->rect().translated(origin_);
    DrawSheetFrame(canvas, SheetViewHeight(), exposed);
    DrawRungMarks(canvas, marks_, exposed);
    PaintSheet(canvas, exposed, live_, showNames_ ? comments_ : nullptr);
    if (selection_) {
        canvas.setPen(QPen(kSelectionColour, 2));
        canvas.setBrush(Qt::NoBrush);
        // The frame is drawn last, over the symbols. Pulling it in by one pixel on each side keeps
        // the two-pixel pen within the selected cells.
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
    // The reverse of the shift in paintEvent, so the mouse signals carry sheet pixels however far
    // the view is scrolled.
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
    // Qt sends an ordinary press before the double click, so receivers get mousePressed with
    // false, then doubleClicked, then mousePressed with true.
    emit mousePressed(event->button(), event->modifiers(), SheetPosition(*event), true);
}

void LadderView::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos());
}

void LadderView::SetDeviceComments(const DeviceComments* comments, bool showNames) {
    comments_ = comments;
    showNames_ = showNames;
    update();
}

QString LadderView::DeviceNotesAt(QPoint sheetPosition) const {
    // The first cell starts one pixel after the margin: x = LeftMargin + 1 gives column 0, and x =
    // LeftMargin + 1 + CellWidth gives column 1.
    const int col = (sheetPosition.x() - LeftMargin - 1) / CellWidth;
    const int row = sheetPosition.y() / RowHeight;
    // The margin is tested on x itself, because integer division rounds towards zero and would
    // turn a position just left of the cells into column 0.
    if (comments_ == nullptr || sheetPosition.x() <= LeftMargin || col >= ColumnCount || row < 0 ||
        row >= static_cast<int>(LadderSheet.size())) {
        return {};
    }
    const CellRow cells(LadderSheet[static_cast<size_t>(row)]);
    // A row can hold fewer cells than the sheet has columns.
    if (static_cast<size_t>(col) >= cells.Size())
        return {};
    QStringList lines;
    for (const Operand& device : CellDevices(cells[static_cast<size_t>(col)])) {
        const DeviceComment* entry = comments_->Find(device);
        if (entry == nullptr)
            continue;
        // A line is the device, then its name, then a colon and the comment, leaving out what is
        // empty. The name is read as Latin-1 and the comment as UTF-8.
        QString line = QString::fromLatin1(OperandText(device));
        if (!entry->name.empty())
            line += QLatin1Char(' ') + QString::fromLatin1(entry->name);
        if (!entry->comment.empty())
            line += QStringLiteral(": ") + QString::fromStdString(entry->comment);
        // A device that occurs twice in the cell is listed once.
        if (!lines.contains(line))
            lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void LadderView::SetRungMarks(std::vector<RungMark> marks) {
    marks_ = std::move(marks);
    // Only the margin shows them.
    update(QRect(-origin_.x(), 0, LeftMargin - 1, height()));
}

const RungMark* LadderView::RungMarkAt(QPoint sheetPosition) const {
    return MarkAt(marks_, sheetPosition.x(), sheetPosition.y());
}

bool LadderView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint at = help->pos() + origin_;
    // A rung mark goes before the cell's devices, whose notes are looked up only where no mark is
    // hit.
    const RungMark* mark = RungMarkAt(at);
    const QString notes = mark != nullptr ? QString::fromLatin1(mark->tip) : DeviceNotesAt(at);
    if (notes.isEmpty()) {
        // Hides a tip still showing from an earlier position, which would otherwise stay over a
        // spot that has none.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), notes, this);
    }
    return true;
}

}  // namespace vornlet
