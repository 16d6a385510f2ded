// The sheet as a grid of read cells, for the exchange formats: each cell's kind, its vertical
// link and its four operands, and the way back to the stored cell text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/codec/CellCodec.h"

namespace vornlet {

struct GridCell {
    ElementKind kind = ElementKind::Empty;
    bool link = false;  // joins this cell's right edge with the line above
    std::array<std::string, 4> op{"0", "0", "0", "0"};
};

using LadderGrid = std::vector<std::vector<GridCell>>;

// ColumnCount cells per row; a row with fewer cells is filled with empty ones, an operand
// item that is missing or empty reads "0". Fails with the errors of the cell codec where a
// cell cannot be read.
LadderGrid ReadLadderGrid(const std::vector<std::string>& rows);

// The stored text of a cell, as every writer forms it, e.g. "4@3&0@X000&0&0&0@0".
std::string GridCellText(const GridCell& cell);
std::vector<std::string> GridRows(const LadderGrid& grid);

// Elements that conduct power from their left to their right edge (INV included).
bool IsConductingElement(ElementKind kind);

}  // namespace vornlet
