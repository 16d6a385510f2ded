// Reading a rung's rows into typed cells.
#include "compiler/RungGrid.h"

#include <algorithm>

#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"

namespace vornlet {

bool RungGrid::Regular() const {
    return std::all_of(rows.begin(), rows.end(), [](const CellRow& row) {
        return row.Plain() && row.Size() >= static_cast<size_t>(ColumnCount);
    });
}

RungGrid ReadRungGrid(IndexRange rung) {
    RungGrid grid;
    grid.firstRow = rung.first;
    if (rung.last < rung.first)
        return grid;
    grid.rows.reserve(static_cast<size_t>(rung.last - rung.first + 1));
    for (int r = rung.first; r <= rung.last; ++r)
        grid.rows.emplace_back(ListItem(LadderSheet, r), static_cast<size_t>(ColumnCount));
    return grid;
}

}  // namespace vornlet
