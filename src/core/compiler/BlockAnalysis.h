// Cutting a rung of two or more rows into column blocks at the vertical links of its second row.
#pragma once

#include "core/compiler/RungGrid.h"
#include "core/compiler/TranslationStop.h"

namespace vornlet {

// Replaces BlockRanges with the "first.last" column ranges of rung RungRanges[k], left to
// right, the last one being the output block. A one-row rung returns at once and leaves
// BlockRanges as it was. A rung whose second row yields no link mark fails with the
// list-index error for -1.
void AnalyseRungBlocks(int k);
// The same, reading the rung's cells from its grid.
void AnalyseRungBlocks(int k, const RungGrid& grid);
// The same, stopping with the error it would raise as a value; with lists, BlockRanges waits
// there.
StageResult TryAnalyseRungBlocks(int k, const RungGrid& grid, DeferredTextLists* lists = nullptr);

}  // namespace vornlet
