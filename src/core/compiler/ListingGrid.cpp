// The statement-list grid.
#include "compiler/ListingGrid.h"

#include <algorithm>
#include <charconv>
#include <iterator>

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
    const Row& cells = rows_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : empty;
}

void ListingGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount())
        throw ListIndexError(row);
    if (col < 0 || col >= kColumnCount)
        throw ListIndexError(col);
    Row& cells = rows_[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= cells.size()) {
        if (text.empty())
            return;
        cells.resize(static_cast<size_t>(col) + 1);
    }
    cells[static_cast<size_t>(col)] = std::move(text);
}

void ListingGrid::WriteListing(const std::vector<ListedStatement>& statements) {
    for (const ListedStatement& statement : statements) {
        if (statement.operands.size() + 1 >= kColumnCount)
            throw ListIndexError(static_cast<long long>(kColumnCount));
    }
    // Every row below the header is written over whole, the empty row shown before the first
    // listing too: text typed there would otherwise stay beside the first statement and be
    // sent with it. Rows keep their buffers from the listing before.
    SetRowCount(static_cast<int>(statements.size()) + 1);
    for (size_t n = 0; n < statements.size(); ++n) {
        Row& row = rows_[n + 1];
        const ListedStatement& statement = statements[n];
        row.resize(statement.operands.size() + 2);
        char number[24];
        const auto written = std::to_chars(std::begin(number), std::end(number), n);
        row[0].assign(number, written.ptr);
        row[1] = statement.mnemonic;
        for (size_t k = 0; k < statement.operands.size(); ++k)
            row[k + 2] = statement.operands[k];
    }
    listed_ = true;
}

ListingGrid& StatementGrid() {
    static ListingGrid grid;
    return grid;
}

}  // namespace vornlet
