// The typed work rows: read from text, or moved from a rung's grid without any text at all.
#include "compiler/WorkGrid.h"

#include "sheet/Errors.h"
#include "sheet/LadderSheet.h"

namespace vornlet {

const Cell& EmptyCell() {
    static const Cell empty = ParsePlainCell(EmptyCellText);
    return empty;
}

void WorkGrid::Read(const std::vector<std::string>& rows) {
    cells_.clear();
    rowEnd_.clear();
    read_.clear();
    read_.reserve(rows.size());
    for (const std::string& row : rows) {
        const CellRow& cells = read_.emplace_back(row);
        for (size_t c = 0; c < cells.Size(); ++c)
            cells_.push_back(&cells[c]);
        rowEnd_.push_back(cells_.size());
    }
}

void WorkGrid::Move(const RungGrid& rung, IndexRange block) {
    cells_.clear();
    rowEnd_.clear();
    read_.clear();
    const auto width = static_cast<size_t>(ColumnCount);
    cells_.reserve(rung.rows.size() * width);
    rowEnd_.reserve(rung.rows.size());
    for (const CellRow& row : rung.rows) {
        for (int c = block.first; c <= block.last; ++c)
            cells_.push_back(&row[static_cast<size_t>(c)]);
        for (int c = block.last - block.first + 1; c < ColumnCount; ++c)
            cells_.push_back(&EmptyCell());
        rowEnd_.push_back(cells_.size());
    }
}

const Cell* WorkGrid::Find(int row, long long col) const {
    const size_t begin = row == 0 ? 0 : rowEnd_[static_cast<size_t>(row) - 1];
    const size_t size = rowEnd_[static_cast<size_t>(row)] - begin;
    if (col < 0 || col >= static_cast<long long>(size))
        return nullptr;
    return cells_[begin + static_cast<size_t>(col)];
}

const Cell& WorkGrid::At(int row, long long col) const {
    const Cell* cell = Find(row, col);
    if (cell == nullptr)
        throw ListIndexError(col);
    return *cell;
}

}  // namespace vornlet
