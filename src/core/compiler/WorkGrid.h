// The rows handed to series and branch translation as typed cells: what WorkRows holds, read
// once per block instead of once per cell access.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/RungGrid.h"

namespace vornlet {

class WorkGrid {
public:
    // Every cell of each row of text, as the split at ";" gives them.
    void Read(const std::vector<std::string>& rows);
    // Columns block.first to block.last of every rung row moved to column 0 and empty cells
    // right of them: the cells of the rows MoveBlockByRows builds. The rung must be regular.
    void Move(const RungGrid& rung, IndexRange block);

    int RowCount() const { return static_cast<int>(rowEnd_.size()); }
    // Whether every row is plain (CellRow::Plain): no cell holds a blank, a control character
    // or a double quote anywhere.
    bool Plain() const { return plain_; }
    // Cell col of row row (below RowCount); the list-index error with col when the row has no
    // such cell.
    const Cell& At(int row, long long col) const {
        const Cell* cell = Find(row, col);
        if (cell == nullptr)
            ThrowListIndex(col);
        return *cell;
    }
    // The same, or nullptr where At fails.
    const Cell* Find(int row, long long col) const {
        const size_t begin = row == 0 ? 0 : rowEnd_[static_cast<size_t>(row) - 1];
        const size_t size = rowEnd_[static_cast<size_t>(row)] - begin;
        if (col < 0 || col >= static_cast<long long>(size))
            return nullptr;
        return cells_[begin + static_cast<size_t>(col)];
    }

private:
    [[noreturn]] static void ThrowListIndex(long long col);

    std::vector<const Cell*> cells_;  // row by row
    std::vector<size_t> rowEnd_;      // where each row's cells end in cells_
    std::vector<CellRow> read_;       // the rows Read parsed
    bool plain_ = true;
};

// The cell EmptyCellText holds.
const Cell& EmptyCell();

}  // namespace vornlet
