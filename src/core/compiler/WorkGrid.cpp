// The typed work rows: read from text, or moved from a rung's grid without any text at all.
#include "core/compiler/WorkGrid.h"

#include "core/base/Errors.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

// Grid slots hold the address of this one cell, so it has to outlive them: the function-local
// static is built on the first call and keeps its address until the program ends.
const Cell& EmptyCell() {
    static const Cell empty = ParsePlainCell(EmptyCellText);
    return empty;
}

void WorkGrid::Read(const std::vector<std::string>& rows) {
    cells_.clear();
    rowEnd_.clear();
    read_.clear();
    // cells_ points into the rows of read_, so read_ must not reallocate while the loop appends;
    // the reserve guarantees that.
    read_.reserve(rows.size());
    plain_ = true;
    for (const std::string& row : rows) {
        const CellRow& cells = read_.emplace_back(row);
        plain_ = plain_ && cells.Plain();
        for (size_t c = 0; c < cells.Size(); ++c)
            cells_.push_back(&cells[c]);
        rowEnd_.push_back(cells_.size());
    }
}

// The grid keeps pointers into rung.rows, so the rung must outlive it unchanged. The block must
// lie within the sheet's columns: each row then fills exactly ColumnCount slots. With block 3 to
// 5, three cells land in columns 0 to 2 and the padding starts at column 3.
void WorkGrid::Move(const RungGrid& rung, IndexRange block) {
    read_.clear();
    plain_ = true;  // a regular rung's rows are plain
    const auto width = static_cast<size_t>(ColumnCount);
    cells_.resize(rung.rows.size() * width);
    rowEnd_.resize(rung.rows.size());
    const Cell* const empty = &EmptyCell();
    const Cell** cell = cells_.data();
    for (size_t j = 0; j < rung.rows.size(); ++j) {
        const CellRow& row = rung.rows[j];
        for (int c = block.first; c <= block.last; ++c)
            *cell++ = &row[static_cast<size_t>(c)];
        for (int c = block.last - block.first + 1; c < ColumnCount; ++c)
            *cell++ = empty;
        rowEnd_[j] = (j + 1) * width;
    }
}

void WorkGrid::ThrowListIndex(long long col) {
    throw ListIndexError(col);
}

}  // namespace vornlet
