// Finding a device or a text among the operands of the sheet's cells, and replacing one
// device by another in a rectangle of cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornlet {

struct CellPlace {
    int col = 0;
    int row = 0;
};

// Whether an operand of the cell names the device the text names ("x1" names X001), or,
// where the text names no device, contains the text (letters of either case).
bool CellMentions(std::string_view cellText, std::string_view text);

// The first cell after (col, row) in line and column order, or before it when searching
// backward, that mentions the text; the search goes round the sheet's end and stops at the
// cell it started from. Nothing when no cell mentions it.
std::optional<CellPlace> FindOperand(std::string_view text, int col, int row, bool forward);

// Replaces the device from by the device to in every operand of the cells of the rectangle
// (lines top to top + height - 1 of the sheet), and repaints. Raises with the reason when
// either text names no device, or when the change would give an element an operand it cannot
// use; then no cell changes. The number of cells changed.
int ReplaceDevice(std::string_view from, std::string_view to, int left, int top, int width,
                  int height);
// ReplaceDevice on the rectangle as one undoable step of the document called caption.
int ReplaceDeviceCommand(const std::string& caption, std::string_view from, std::string_view to,
                         int left, int top, int width, int height);

}  // namespace vornlet
