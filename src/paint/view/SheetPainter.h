// The sheet painter: rails, margin ticks, the END row, every stored cell and the cursor,
// drawn from LadderSheet on every paint. Only the rows that meet the exposed rectangle are
// drawn, so a repaint costs the same for a short and a very long sheet.
#pragma once

class QPainter;
class QRect;

namespace vornlet {

class DeviceComments;
class LiveOverlay;

// Rails, the margin ticks and the END row (row height div RowHeight - 1) with its "End" mark,
// where they meet exposed; height is the whole sheet's, (LineCount + 1) * RowHeight. Reads
// nothing of the model and changes nothing.
void DrawSheetFrame(QPainter& canvas, int height, const QRect& exposed);

// Every cell of the stored rows that meet exposed (each cell's vertical link before its
// element), then the cursor. A damaged cell draws what can be read of it and the rest of the
// sheet is drawn all the same. In live mode, live gives each drawn cell's highlight, marks
// and values. With names, each contact, coil and output instruction whose device has a name
// shows it under the element.
void PaintSheet(QPainter& canvas, const QRect& exposed, LiveOverlay* live = nullptr,
                const DeviceComments* names = nullptr);
// The same without the cursor: what a picture of the sheet for a document shows.
void PaintSheetCells(QPainter& canvas, const QRect& exposed, LiveOverlay* live = nullptr,
                     const DeviceComments* names = nullptr);

// Inverts the 50 x 40 pixels of cell (col, row); nothing when row > LineCount.
void DrawCursor(QPainter& canvas, int col, int row);

}  // namespace vornlet
