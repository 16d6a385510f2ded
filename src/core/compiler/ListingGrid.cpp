// The statement-list grid.
#include "compiler/ListingGrid.h"

#include <algorithm>

#include "sheet/Errors.h"

namespace vornlet {

ListingGrid::ListingGrid() : rows_(2) {
    rows_[0] = {"No.", "Cmd", "Data...", "...", "...", "..."};
}

void ListingGrid::SetRowCount(int count) {
    const Row header = rows_[0];
    rows_.resize(static_cast<size_t>(std::max(count, 1)));
    rows_[0] = header;
}

const std::string& ListingGrid::Cell(int col, int row) const {
    static const std::string empty;
    if (row < 0 || row >= RowCount() || col < 0 || col >= kColumnCount)
        return empty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void ListingGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount())
        throw ListIndexError(row);
    if (col < 0 || col >= kColumnCount)
        throw ListIndexError(col);
    rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
}

ListingGrid& StatementGrid() {
    static ListingGrid grid;
    return grid;
}

}  // namespace vornlet
