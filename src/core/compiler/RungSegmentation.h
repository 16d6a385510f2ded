// Cutting the sheet into rungs, and the vertical-link test that every stage uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/compiler/CompilerState.h"

namespace vornlet {

// Replaces RungRanges with one "first.last" range per rung: a rung starts at a blank or a full
// row (no link) and takes the rows after it up to the next such row; the last one runs to the
// sheet's end. Rows above the first break row belong to no rung.
void SegmentRungs();

// Whether sheet row `row` starts a rung (a blank or a full row, no link), read from the cells
// the sheet keeps; fails as reading its cells fails.
bool StartsRung(int row);
// The ranges of the rungs of a sheet whose rows start a rung where startsRung says so, one a
// row; the last rung ends at lastRow.
std::vector<IndexRange> RungRangesOf(std::span<const uint8_t> startsRung, int lastRow);

// Whether cell col of list[row] carries a vertical link (first LinkField item is 3). False
// when row >= LineCount, whichever list is given, like GetElementKind.
bool IsVerticalLink(const std::vector<std::string>& list, int row, int col);
// Whether one CellText carries a vertical link.
bool CellHasLink(std::string_view cellText);

}  // namespace vornlet
