// The ladder program as text: the sheet state (its metrics in core/base/SheetMetrics.h), the
// cursor, the pending element kind, and the cell codec through which every other part reads and
// writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SheetMetrics.h"
#include "core/codec/CellCodec.h"
#include "core/sheet/SheetDocument.h"
#include "core/sheet/SheetRows.h"

namespace vornlet {

// Read-only views of the document (sheet/SheetDocument.h), which alone changes them.
// One RowText per ladder line; index = row number. Each row's cells are kept beside it.
extern const SheetRows& LadderSheet;
// Number of ladder lines; equal to the number of LadderSheet entries. Only the operations that
// change the rows set it; painting never does.
extern const int& LineCount;

extern const int& CursorCol;
extern const int& CursorRow;  // may be LineCount: the END row
extern const ElementKind& PendingKind;

// Twelve EmptyCellText joined by ";".
const std::string& EmptyRowText();

// Replaces the whole sheet by rows and sets LineCount to their number: the one way a sheet
// is loaded, so that the two never disagree. A cursor below the new last line moves up to it.
// Hands back the rows it replaced, for a caller that has a better moment to release them
// than now.
std::vector<std::string> LoadSheet(std::vector<std::string> rows);
// A new sheet of one empty line with the cursor on its first cell, as a document command.
void NewSheet();
// The ladder view's height for the sheet: one band per line and one for the END row.
int SheetViewHeight();

// Resets the sheet module: cursor, pending kind, a sheet of one empty line, the
// modifier-click transfer and the temporary-file state.
void StartSheetModule();

// The kept cells of sheet row row; the list-index error with row where there is none.
RowCells SheetCells(int row);
// Whether rows is the sheet's own list of texts, whose cells are kept.
bool IsSheet(const std::vector<std::string>& rows);

void SetCell(int col, int row, const std::string& cellText);
std::string GetCell(int col, int row);
// Kind of cell col of rows[row]; none when row >= LineCount, whatever list is given.
std::optional<ElementKind> GetElementKind(const std::vector<std::string>& rows, int row, int col);
// The kind of one CellText: its first field as a decimal integer.
ElementKind CellKind(std::string_view cellText);
// Operand k of that cell; empty when row >= LineCount or the cell has no item k.
std::string GetOperand(const std::vector<std::string>& rows, int row, int col, int k);
// Sets (clear false) or removes the vertical link of a sheet cell; nothing in the last column
// or on the END row.
void SetVerticalLink(int col, int row, bool clear);

}  // namespace vornlet
