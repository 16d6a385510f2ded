// The cells of one rung, read once from the sheet's rows for every stage that compiles it.
#pragma once

#include <vector>

#include "core/codec/CellCodec.h"
#include "core/compiler/CompilerState.h"

namespace vornlet {

// Row j is sheet row firstRow + j, its first ColumnCount cells as the sheet keeps them (as the
// split at ";" gives them). The cells' views point into what LadderSheet holds: the grid is
// valid while the sheet is unchanged, which holds for the whole of a compile.
struct RungGrid {
    int firstRow = 0;
    std::vector<CellRow> rows;
    // Rows read for an earlier rung and not needed now: their buffers serve the next rung.
    std::vector<CellRow> spare;

    int RowCount() const { return static_cast<int>(rows.size()); }
    // Cell col of rung row row; the list-index error with col when the row has no such cell.
    const Cell& At(int row, int col) const { return rows[static_cast<size_t>(row)].At(col); }
    // Every row plain and of ColumnCount cells at least: a block moves as typed cells.
    bool Regular() const;
};

// Reads the sheet rows rung.first to rung.last; none when last < first.
RungGrid ReadRungGrid(IndexRange rung);
// The same into grid, whose rows' buffers are reused: a compile allocates for its largest
// rung once.
void ReadRungGrid(IndexRange rung, RungGrid& grid);

}  // namespace vornlet
