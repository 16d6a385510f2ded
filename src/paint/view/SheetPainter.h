// The sheet painter: rails, margin ticks, the END row, every stored cell and the cursor,
// drawn from LadderSheet on every paint. Only the rows that meet the exposed rectangle are
// drawn, so a repaint costs the same for a short and a very long sheet.
#pragma once

class QPainter;
class QRect;

namespace vornlet {

class LiveOverlay;

// Rails over the whole height, the margin ticks, and the END row with its "End" mark.
// Sets LineCount := height div RowHeight - 1, also when the END row lies outside exposed.
void DrawSheetFrame(QPainter& canvas, int height, const QRect& exposed);

// Every cell of the stored rows that meet exposed (each cell's vertical link before its
// element), then the cursor. A damaged cell draws what can be read of it and the rest of the
// sheet is drawn all the same. In live mode, live gives each drawn cell's highlight, marks
// and values.
void PaintSheet(QPainter& canvas, const QRect& exposed, LiveOverlay* live = nullptr);

// Inverts the 50 x 40 pixels of cell (col, row); nothing when row > LineCount.
void DrawCursor(QPainter& canvas, int col, int row);

}  // namespace vornlet
