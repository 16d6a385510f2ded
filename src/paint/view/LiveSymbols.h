// The marks of live mode, drawn around the usual symbols: the light-green background of a
// cell that carries power, the band behind a powered vertical link, the mark of a forced
// input, and current values in green.
#pragma once

#include <string>

#include "paint/view/ViewColours.h"

class QPainter;

namespace vornlet {

// Behind the whole cell (col, row), drawn before its link and symbol.
void DrawCellFlow(QPainter& canvas, int col, int row);
// A three-pixel band behind the link of cell (col, row), where DrawVLink draws one.
void DrawLinkFlow(QPainter& canvas, int col, int row);
// A small filled square at the cell's top-left corner, left of the device text.
void DrawForcedMark(QPainter& canvas, int col, int row);
// A current value, its top-left corner at (x, y) of the view.
void DrawLiveValue(QPainter& canvas, int x, int y, const std::string& value);

}  // namespace vornlet
