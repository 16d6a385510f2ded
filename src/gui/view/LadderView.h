// The ladder view PaintBox1: a 708-pixel-wide custom-drawn widget that paints the sheet and
// reports mouse presses, double-clicks and context-menu requests to whoever routes them.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

#include "sheet/CellBlock.h"

namespace vornlet {

class LiveOverlay;

class LadderView : public QWidget {
    Q_OBJECT

public:
    static constexpr int ViewWidth = 708;

    // 708 x 82 at start (one line and the END row); the owner sets the height with
    // setFixedHeight. No background of its own: the container's colour shows through.
    explicit LadderView(QWidget* parent = nullptr);

    // Live mode paints through overlay; nullptr paints the sheet as it is edited.
    void SetLiveOverlay(LiveOverlay* overlay);
    LiveOverlay* Live() const { return live_; }
    // The selected rectangle of cells, drawn as a frame over the sheet.
    void SetSelection(std::optional<CellRect> selection);
    std::optional<CellRect> Selection() const { return selection_; }

signals:
    // Every press, in view pixels. A double-click sends doubleClicked first and then
    // mousePressed with doubleClick true, as the second press of the pair.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                      bool doubleClick);
    void doubleClicked();
    void contextMenuRequested(QPoint globalPosition);
    // The pointer moved with the left button held, in view pixels.
    void mouseDragged(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    LiveOverlay* live_ = nullptr;
    std::optional<CellRect> selection_;
};

}  // namespace vornlet
