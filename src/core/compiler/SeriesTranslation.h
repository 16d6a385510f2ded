// Series chain translation: one row of WorkRows into instruction lines, cell by cell.
#pragma once

#include <string>
#include <vector>

namespace vornlet {

// Kind of the WorkRows cell (row, col); -1 when row is not below WorkRows' size. The column
// is not checked beforehand: a column outside the row fails with the list-index error.
int WorkCellKind(int row, int col);

// Appends the instruction line of the WorkRows cell (row, col) to lines, or nothing. Column 0
// gives a contact its load form ("LD", "LDI", "LD>", ...), every other column its AND form.
void TranslateCell(int row, int col, std::vector<std::string>& lines);

// TranslateCell for every column of the row, left to right.
void TranslateRow(std::vector<std::string>& lines, int row);

}  // namespace vornlet
