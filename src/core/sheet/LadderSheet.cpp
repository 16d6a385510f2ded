// Sheet state and the cell codec.
#include "core/sheet/LadderSheet.h"

#include "core/codec/CellCodec.h"
#include "core/sheet/EditOperations.h"
#include "core/sheet/LadderFile.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

// Builds and edits sheet rows as texts of cells joined by ";". A write splits the row, changes one
// cell and passes the joined text to Document().WriteRow, so the document does the actual
// changing. Kind and operand queries use the kept cells when handed the sheet's own list, and
// parse the row's text for another list.
const std::string& EmptyRowText() {
    static const std::string text = [] {
        std::string row;
        for (int c = 0; c < ColumnCount; ++c) {
            if (c > 0)
                row += ';';
            row += EmptyCellText;
        }
        return row;
    }();
    return text;
}

void StartSheetModule() {
    Document().Reset();
}

std::vector<std::string> LoadSheet(std::vector<std::string> rows) {
    return Document().LoadRows(std::move(rows));
}

void NewSheet() {
    Document().Replace({EmptyRowText()});
    Document().MoveCursor({0, 0});
}

int SheetViewHeight() {
    return (LineCount + 1) * RowHeight;
}

void SetCell(int col, int row, const std::string& cellText) {
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    // The result is dropped on purpose: the call raises the list-index error for a bad col before
    // erase and insert would use an iterator outside the vector.
    ListItem(cells, col);
    cells.erase(cells.begin() + col);
    cells.insert(cells.begin() + col, cellText);
    Document().WriteRow(row, JoinText(cells, ';'));
}

std::string GetCell(int col, int row) {
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    return ListItem(cells, col);
}

RowCells SheetCells(int row) {
    // Called only for its list-index error; without it a row of -1 would turn into a huge index in
    // the cast below.
    ListItem(LadderSheet, row);
    return LadderSheet.Cells(static_cast<size_t>(row));
}

bool IsSheet(const std::vector<std::string>& rows) {
    // Compares addresses, not contents: a copy with equal rows is not the sheet and has its texts
    // parsed.
    return &rows == &LadderSheet.Rows();
}

std::optional<ElementKind> GetElementKind(const std::vector<std::string>& rows, int row, int col) {
    if (row >= LineCount)
        return std::nullopt;
    if (IsSheet(rows))
        return SheetCells(row).Kind(col);
    const TextItems cells(ListItem(rows, row), ';', ItemsThrough(col));
    return CellKind(cells.At(col));
}

ElementKind CellKind(std::string_view cellText) {
    ItemStore store;
    return ParseCell(cellText, store).Kind();
}

namespace {

// Cell col of rows[row]: the kept cell on the sheet, else read from the row's text.
Cell CellOfRows(const std::vector<std::string>& rows, int row, int col, ItemStore& store) {
    // A column from ColumnCount on takes the text path even on the sheet.
    if (IsSheet(rows) && col < ColumnCount)
        return SheetCells(row).At(col);
    const TextItems cells(ListItem(rows, row), ';', ItemsThrough(col));
    return ParseCell(cells.At(col), store);
}

}  // namespace

std::string GetOperand(const std::vector<std::string>& rows, int row, int col, int k) {
    if (row >= LineCount)
        return {};
    ItemStore store;
    const Cell cell = CellOfRows(rows, row, col, store);
    // A negative k names no item, but the operand field is read all the same.
    std::string operand = cell.OperandText(k < 0 ? 0 : static_cast<size_t>(k));
    return k < 0 ? std::string() : operand;
}

void SetVerticalLink(int col, int row, bool clear) {
    if (col == ColumnCount - 1 || row == LineCount)
        return;
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    // A reference into cells, so the assignment below changes what JoinText puts together.
    std::string& cell = ListItem(cells, col);
    cell = RelinkCell(cell, !clear);
    Document().WriteRow(row, JoinText(cells, ';'));
}

}  // namespace vornlet
