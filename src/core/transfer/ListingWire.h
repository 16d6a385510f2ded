// The wire format of a Send: the text line each statement-list row becomes.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/ListingGrid.h"

namespace vornlet {

// Row row of grid as sent: for columns 1 to 5 one space and the cell's bytes, then CR LF.
// Column 0, the statement number, is never sent. A row nobody typed into is its compiled
// statement printed (WireLine).
std::string ListingLine(const ListingGrid& grid, int row);

// A compiled statement as sent: one space before the mnemonic and before each of the four
// operand cells, the empty ones included, then CR LF.
std::string WireLine(const CompiledStatement& statement);

// The lines of rows 1 to rowCount - 1, in grid order; none when rowCount is 1 or less.
std::vector<std::string> ListingLines(const ListingGrid& grid, int rowCount);

}  // namespace vornlet
