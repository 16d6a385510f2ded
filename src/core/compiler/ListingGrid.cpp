// The statement-list grid.
#include "compiler/ListingGrid.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "sheet/Errors.h"

namespace vornlet {

namespace {

std::string NumberText(int n) {
    char number[16];
    const auto written = std::to_chars(std::begin(number), std::end(number), n);
    return std::string(number, written.ptr);
}

// A listed statement's cells as the grid shows them: number, mnemonic, operands.
std::string StatementCell(const StatementView& statement, int n, int col) {
    if (col == 0)
        return NumberText(n);
    if (col == 1)
        return std::string(statement.mnemonic);
    const size_t k = static_cast<size_t>(col) - 2;
    return k < statement.operands.size() ? std::string(statement.operands[k]) : std::string();
}

}  // namespace

ListingGrid::ListingGrid() : typed_(1) {
    typed_[0] = {"No.", "Cmd", "Data...", "...", "...", "..."};
}

void ListingGrid::SetRowCount(int count) {
    rowCount_ = std::max(count, 1);
    if (typed_.size() > static_cast<size_t>(rowCount_))
        typed_.resize(static_cast<size_t>(rowCount_));
    shown_ = std::min(shown_, rowCount_ - 1);
}

bool ListingGrid::ShowsStatement(int row) const {
    return row >= 1 && row <= shown_ &&
           (static_cast<size_t>(row) >= typed_.size() || typed_[static_cast<size_t>(row)].empty());
}

std::string ListingGrid::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= kColumnCount)
        return {};
    if (ShowsStatement(row))
        return StatementCell(statements_[static_cast<size_t>(row) - 1], row - 1, col);
    if (static_cast<size_t>(row) >= typed_.size())
        return {};
    const Row& cells = typed_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)]
                                                   : std::string();
}

ListingGrid::Row& ListingGrid::TypedRow(int row) {
    const bool statement = ShowsStatement(row);
    if (static_cast<size_t>(row) >= typed_.size())
        typed_.resize(static_cast<size_t>(row) + 1);
    Row& cells = typed_[static_cast<size_t>(row)];
    if (statement) {
        const StatementView shown = statements_[static_cast<size_t>(row) - 1];
        cells.resize(shown.operands.size() + 2);
        for (size_t col = 0; col < cells.size(); ++col)
            cells[col] = StatementCell(shown, row - 1, static_cast<int>(col));
    }
    return cells;
}

void ListingGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount())
        throw ListIndexError(row);
    if (col < 0 || col >= kColumnCount)
        throw ListIndexError(col);
    Row& cells = TypedRow(row);
    if (static_cast<size_t>(col) >= cells.size()) {
        if (text.empty())
            return;
        cells.resize(static_cast<size_t>(col) + 1);
    }
    cells[static_cast<size_t>(col)] = std::move(text);
}

void ListingGrid::WriteListing(const StatementList& statements) {
    if (statements.WidestOperands() + 1 >= kColumnCount)
        throw ListIndexError(static_cast<long long>(kColumnCount));
    // Every row below the header is written over whole, the empty row shown before the first
    // listing too: text typed there would otherwise stay beside the first statement and be
    // sent with it. The copy is made whole before it takes the old list's place, so that
    // running out of memory leaves the grid as it was.
    statements_ = StatementList(statements);
    typed_.resize(1);
    shown_ = static_cast<int>(statements.size());
    rowCount_ = shown_ + 1;
    listed_ = true;
}

ListingGrid& StatementGrid() {
    static ListingGrid grid;
    return grid;
}

}  // namespace vornlet
