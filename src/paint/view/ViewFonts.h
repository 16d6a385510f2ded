// The two faces of the editor: the sheet and form font that stands in for "MS Sans Serif"
// at 11 pixels, and the fixed-width face that stands in for "@Fixedsys".
#pragma once

#include <QFont>

namespace vornlet {

// The nearest sans-serif face at pixel size 11, drawn without antialiasing so that every
// text pixel has the exact text colour.
QFont SheetFont();

// A fixed-width face at pixel size 11 for the command window's field and hint line.
QFont FixedsysFont();

}  // namespace vornlet
