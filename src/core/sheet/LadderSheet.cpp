// Sheet state and the cell codec.
#include "sheet/LadderSheet.h"

#include <algorithm>

#include "sheet/CellCodec.h"
#include "sheet/EditOperations.h"
#include "sheet/LadderFile.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

std::vector<std::string> LadderSheet;
int LineCount = 0;
int CursorCol = 0;
int CursorRow = 0;
ElementKind PendingKind = ElementKind::Empty;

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
    CursorCol = 0;
    CursorRow = 0;
    PendingKind = ElementKind::Empty;
    LoadSheet({EmptyRowText()});
    ResetDragState();
    ResetTempFileState();
}

std::vector<std::string> LoadSheet(std::vector<std::string> rows) {
    LadderSheet.swap(rows);
    LineCount = static_cast<int>(LadderSheet.size());
    // Below the new END row no edit would land: a shorter sheet takes the cursor to its last
    // line (the END row of an empty one).
    CursorRow = std::clamp(CursorRow, 0, std::max(LineCount - 1, 0));
    return rows;
}

int SheetViewHeight() {
    return (LineCount + 1) * RowHeight;
}

void SetCell(int col, int row, const std::string& cellText) {
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    ListItem(cells, col);
    cells.erase(cells.begin() + col);
    cells.insert(cells.begin() + col, cellText);
    LadderSheet[static_cast<size_t>(row)] = JoinText(cells, ';');
}

std::string GetCell(int col, int row) {
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    return ListItem(cells, col);
}

std::optional<ElementKind> GetElementKind(const std::vector<std::string>& rows, int row, int col) {
    if (row >= LineCount)
        return std::nullopt;
    const TextItems cells(ListItem(rows, row), ';', ItemsThrough(col));
    return CellKind(cells.At(col));
}

ElementKind CellKind(std::string_view cellText) {
    ItemStore store;
    return ParseCell(cellText, store).Kind();
}

std::string GetOperand(const std::vector<std::string>& rows, int row, int col, int k) {
    if (row >= LineCount)
        return {};
    const TextItems cells(ListItem(rows, row), ';', ItemsThrough(col));
    ItemStore store;
    const Cell cell = ParseCell(cells.At(col), store);
    // A negative k names no item, but the operand field is read all the same.
    std::string operand = cell.OperandText(k < 0 ? 0 : static_cast<size_t>(k));
    return k < 0 ? std::string() : operand;
}

void SetVerticalLink(int col, int row, bool clear) {
    if (col == ColumnCount - 1 || row == LineCount)
        return;
    std::vector<std::string> cells;
    SplitText(ListItem(LadderSheet, row), ';', cells);
    std::string& cell = ListItem(cells, col);
    cell = RelinkCell(cell, !clear);
    LadderSheet[static_cast<size_t>(row)] = JoinText(cells, ';');
}

}  // namespace vornlet
