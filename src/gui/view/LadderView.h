// The ladder view PaintBox1: a custom-drawn widget that shows the sheet from an origin in the
// sheet's pixels and reports mouse presses, double-clicks and context-menu requests, in the
// sheet's pixels, to whoever routes them. Inside the main window it is the viewport of
// ScrollBox1, which moves the origin by whole rows; alone it shows the sheet from its top.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/base/SheetMetrics.h"
#include "core/sheet/CellBlock.h"
#include "core/view/RungMarks.h"

namespace vornlet {

class DeviceComments;
class LiveOverlay;

class LadderView : public QWidget {
    Q_OBJECT

public:
    // The sheet's width: the rails, the cells and the texts right of the last column.
    static constexpr int ViewWidth = SheetWidth;

    // 708 x 82 at start (one line and the END row) when used alone. No background of its
    // own: the container's colour shows through.
    explicit LadderView(QWidget* parent = nullptr);

    // The sheet pixel shown at the view's top-left corner.
    void SetOrigin(QPoint origin);
    QPoint Origin() const { return origin_; }

    // Live mode paints through overlay; nullptr paints the sheet as it is edited.
    void SetLiveOverlay(LiveOverlay* overlay);
    LiveOverlay* Live() const { return live_; }
    // The selected rectangle of cells, drawn as a frame over the sheet.
    void SetSelection(std::optional<CellRect> selection);
    std::optional<CellRect> Selection() const { return selection_; }
    // The program's device comments, for the tool tip of a cell; with showNames each named
    // device's name stands under its element too. The table must outlive the view's use of it.
    void SetDeviceComments(const DeviceComments* comments, bool showNames);
    bool ShowsDeviceNames() const { return showNames_; }
    // The tool tip of the cell at a sheet pixel: each device of the cell that has a name or
    // a comment, one a line ("X000 Start: Start button"); empty for none.
    QString DeviceNotesAt(QPoint sheetPosition) const;
    // The marks of the last check of the sheet's rungs, drawn in the left margin; a view state,
    // kept until the next check hands others.
    void SetRungMarks(std::vector<RungMark> marks);
    const std::vector<RungMark>& RungMarks() const { return marks_; }
    // The mark under a position in sheet pixels, whose tool tip shows there; nullptr for none.
    const RungMark* RungMarkAt(QPoint sheetPosition) const;

signals:
    // Every press, in sheet pixels. A double-click sends doubleClicked first and then
    // mousePressed with doubleClick true, as the second press of the pair.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position,
                      bool doubleClick);
    void doubleClicked();
    void contextMenuRequested(QPoint globalPosition);
    // The pointer moved with the left button held, in sheet pixels.
    void mouseDragged(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPoint SheetPosition(const QMouseEvent& event) const;

    QPoint origin_;
    LiveOverlay* live_ = nullptr;
    std::optional<CellRect> selection_;
    const DeviceComments* comments_ = nullptr;
    bool showNames_ = false;
    std::vector<RungMark> marks_;
};

}  // namespace vornlet
