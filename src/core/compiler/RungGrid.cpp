// Reading a rung's rows into typed cells.
#include "core/compiler/RungGrid.h"

#include <algorithm>

#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"

namespace vornlet {

// A grid without rows counts as regular, since all_of holds for an empty range.
bool RungGrid::Regular() const {
    return std::all_of(rows.begin(), rows.end(), [](const CellRow& row) {
        return row.Plain() && row.Size() >= static_cast<size_t>(ColumnCount);
    });
}

RungGrid ReadRungGrid(IndexRange rung) {
    RungGrid grid;
    ReadRungGrid(rung, grid);
    return grid;
}

void ReadRungGrid(IndexRange rung, RungGrid& grid) {
    grid.firstRow = rung.first;
    // Both ends are inclusive, so rows 4 to 6 give 3.
    const size_t count =
        rung.last < rung.first ? 0 : static_cast<size_t>(rung.last - rung.first + 1);
    // Going from 5 rows to 2 parks 3 in spare instead of destroying them.
    while (grid.rows.size() > count) {
        grid.spare.push_back(std::move(grid.rows.back()));
        grid.rows.pop_back();
    }
    while (grid.rows.size() < count && !grid.spare.empty()) {
        grid.rows.push_back(std::move(grid.spare.back()));
        grid.spare.pop_back();
    }
    // Adds rows only when spare ran out before count was reached; otherwise the size already
    // matches.
    grid.rows.resize(count);
    for (size_t j = 0; j < count; ++j)
        SheetCells(rung.first + static_cast<int>(j)).Read(grid.rows[j]);
}

}  // namespace vornlet
