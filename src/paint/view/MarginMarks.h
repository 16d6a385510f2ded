// The rung marks in the ladder view's left margin, drawn from the marks the view is given.
#pragma once

#include <span>

#include "core/view/RungMarks.h"

class QPainter;
class QRect;

namespace vornlet {

// The bars of the marks that meet the rows of exposed (in sheet pixels), over the margin's
// ticks; the rows not shown cost nothing.
void DrawRungMarks(QPainter& canvas, std::span<const RungMark> marks, const QRect& exposed);

}  // namespace vornlet
