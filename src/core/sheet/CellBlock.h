// A rectangle of cells taken out of the sheet as text and put back at another place: what
// cut, copy and paste carry through the clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vornlet {

// Columns left..left + width - 1 of rows top..top + height - 1.
struct CellRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The cells of a rectangle, row by row, each row's cells as the sheet stores them.
using CellBlock = std::vector<std::vector<std::string>>;

// The text of the rectangle's cells: each row's cells joined by ";" as in a RowText, every row
// followed by CR LF. Fails with the list-index error where the rectangle leaves the sheet.
std::string CopyCellsText(const CellRect& rect);

// The block that a text of that form holds; no value when its rows differ in width, hold
// more than ColumnCount cells, or any cell is no CellText.
std::optional<CellBlock> ParseCellBlock(std::string_view text);

// Whether the block fits with its top-left cell at (col, row) within the ladder lines.
bool BlockFits(const CellBlock& block, int col, int row);

// Writes the block with its top-left cell at (col, row); the caller has checked that it fits.
// A cell that lands in the first line loses its vertical link: there is no line above it.
void PasteCells(const CellBlock& block, int col, int row);

// Empties every cell of the rectangle.
void ClearCells(const CellRect& rect);

}  // namespace vornlet
