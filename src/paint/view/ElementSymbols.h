// One drawing routine per element kind, the vertical link and the END mark. Each draws into
// the cell (col, row) of a canvas; lines and coil arcs in clBlue, texts in clRed without a
// background, in the canvas font, placed by their top-left corner.
#pragma once

#include <string>

#include "core/codec/ElementKinds.h"

#include "paint/view/ViewColours.h"

class QPainter;

namespace vornlet {

void DrawHLine(QPainter& canvas, int col, int row);
void DrawInverter(QPainter& canvas, int col, int row);
// Nothing in row 0, in the last column or on the END row (row LineCount).
void DrawVLink(QPainter& canvas, int col, int row);

void DrawNOContact(QPainter& canvas, int col, int row, const std::string& device);
void DrawNCContact(QPainter& canvas, int col, int row, const std::string& device);
void DrawRisingContact(QPainter& canvas, int col, int row, const std::string& device);
void DrawFallingContact(QPainter& canvas, int col, int row, const std::string& device);

// Style "OUT" (plain coil), "CT" (timer/counter coil with its set value) or "END" (the END
// mark, which shows "End" and ignores both texts); any other style draws nothing.
void DrawCoil(QPainter& canvas, int col, int row, const std::string& style,
              const std::string& device, const std::string& setValue);

void DrawInstruction(QPainter& canvas, int col, int row, const std::string& mnemonic,
                     const std::string& device);

// kind is a compare contact's ElementKind, whose sign ("=", ">", "<", "<>", "<=", ">=") stands
// between the plates; a kind that is no compare draws nothing.
void DrawCompareContact(QPainter& canvas, int col, int row, ElementKind kind,
                        const std::string& first, const std::string& second);

// The box is wider than a cell: its operands stand right of the next cell's left edge.
void DrawFunctionBox(QPainter& canvas, int col, int row, const std::string& mnemonic,
                     const std::string& a, const std::string& b, const std::string& c);

// A device's name under its element, in clGreen, its top DeviceNameTop pixels below the cell's
// and its left one pixel right of the cell's; a name wider than DeviceNameWidth is cut short
// with an ellipsis so that it stays in its cell.
inline constexpr int DeviceNameTop = 29;
inline constexpr int DeviceNameWidth = 48;
void DrawDeviceName(QPainter& canvas, int col, int row, const std::string& name);

}  // namespace vornlet
