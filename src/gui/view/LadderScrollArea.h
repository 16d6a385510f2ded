// ScrollBox1, the scrolling area of the ladder view: its vertical scroll bar counts rows, so
// a sheet of any allowed length scrolls without a widget of millions of pixels (a widget's
// height stops at 16,777,215), and the view PaintBox1, its viewport, draws the rows from the
// bar's position.
#pragma once

#include <QAbstractScrollArea>

namespace vornlet {

class LadderView;

class LadderScrollArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit LadderScrollArea(QWidget* parent = nullptr);

    LadderView* View() const { return view_; }

    // The whole sheet's height in pixels, (LineCount + 1) * RowHeight: what the bar scrolls over.
    void SetSheetHeight(int height);
    // Rows the bar scrolls over: the ladder lines and the END row.
    int SheetRows() const { return sheetRows_; }
    // The first row shown at the top of the view.
    int TopRow() const;
    // Rows that the view shows whole; at least 1.
    int VisibleRows() const;

    // Scrolls as little as needed for the sheet rectangle (in sheet pixels) to show: all of
    // its rows, and its left part where it is wider than the view.
    void ShowSheetRect(const QRect& rect);

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateRanges();
    void UpdateOrigin();

    LadderView* view_;
    int sheetRows_ = 2;
};

}  // namespace vornlet
