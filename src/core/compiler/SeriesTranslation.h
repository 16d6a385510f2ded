// Series chain translation: one row of WorkRows into instruction lines, cell by cell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/compiler/StatementTable.h"
#include "core/compiler/WorkGrid.h"

namespace vornlet {

// Kind of the WorkRows cell (row, col); none when row is not below WorkRows' size. The column
// is not checked beforehand: a column outside the row fails with the list-index error.
std::optional<ElementKind> WorkCellKind(int row, int col);

// Appends the instruction line of the WorkRows cell (row, col) to lines, or nothing. Column 0
// gives a contact its load form (LD, LDI, LD>, ...), every other column its AND form.
void TranslateCell(int row, int col, std::vector<std::string>& lines);

// TranslateCell for every column of the row, left to right.
void TranslateRow(std::vector<std::string>& lines, int row);

// The same three on the typed work rows that hold what WorkRows holds.
std::optional<ElementKind> WorkCellKind(const WorkGrid& work, int row, int col);
void TranslateCell(const WorkGrid& work, int row, int col, std::vector<std::string>& lines);
void TranslateRow(const WorkGrid& work, std::vector<std::string>& lines, int row);

// The words of the instruction line of one typed cell standing in column col (none for a cell
// that yields no line). Operands read as empty unless readable (the cell's row lies below
// LineCount). The words are views into the cell.
InstructionWords CellLine(const Cell& cell, int col, bool readable);
// The line itself: those words joined by single blanks, an empty operand included.
std::string LineText(const InstructionWords& line);
// Appends the instruction line of one typed cell to lines, or nothing.
void TranslateCell(const Cell& cell, int col, bool readable, std::vector<std::string>& lines);
// TranslateCell for the first ColumnCount cells of a typed row, left to right; the list-index
// error with the column when the row is shorter.
void TranslateCells(const CellRow& cells, bool readable, std::vector<std::string>& lines);

}  // namespace vornlet
