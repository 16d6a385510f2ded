// Cutting a rung of two or more rows into column blocks at the vertical links of its second row.
#pragma once

namespace vornlet {

// Replaces BlockRanges with the "first.last" column ranges of rung RungRanges[k], left to
// right, the last one being the output block. A one-row rung returns at once and leaves
// BlockRanges as it was. A rung whose second row yields no link mark fails with the
// list-index error for -1.
void AnalyseRungBlocks(int k);

}  // namespace vornlet
