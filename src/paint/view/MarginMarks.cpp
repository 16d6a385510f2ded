// The margin's rung marks.
#include "paint/view/MarginMarks.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

#include "core/base/SheetMetrics.h"
#include "paint/view/ViewColours.h"

namespace vornlet {

void DrawRungMarks(QPainter& canvas, std::span<const RungMark> marks, const QRect& exposed) {
    // A top above the sheet is raised to row 0, and last never falls below first, so the range
    // handed to MarksInRows is never reversed.
    const int first = std::max(0, exposed.top() / RowHeight);
    const int last = std::max(first, exposed.bottom() / RowHeight);
    for (const RungMark& mark : MarksInRows(marks, first, last)) {
        const MarkBar bar = BarOfMark(mark);
        // Clipping to exposed keeps a long bar from being filled outside the repainted area; a bar
        // that misses it becomes empty and fills nothing.
        canvas.fillRect(QRect(bar.x, bar.y, bar.width, bar.height) & exposed,
                        mark.kind == RungMarkKind::Refused ? clRed : clRungRewritten);
    }
}

}  // namespace vornlet
