// Listing generation: intermediate code into the numbered statement list of the grid.
//
// The marker passes work on lines, so they serve the whole IntermediateCode as well as one
// rung's fragment (the lines from its "[ ]" up to, not including, the next rung's "[ ]").
// Only the grid stage touches the grid.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/compiler/Listing.h"

namespace vornlet {

// The four marker stages, in order, over lines (one rung's fragment, or the whole code without
// the closing END):
// 1. every "===" goes;
// 2. the line after each MPS, MRD, MPP or "+++" becomes the AND form when it is a load
//    ("LD X000" -> "AND X000", "LD> D000 K5" -> "AND> D000 K5"), the markers staying; a marker
//    with no line after it fails with the list-index error for linesBefore plus the number of
//    lines left by stage 1, unless followedByRung says that another rung's "[ ]", which is no
//    load, follows the fragment;
// 3. every "---" and "+++" goes;
// 4. the first instruction after each "[ ]" becomes the load form when it is an AND form
//    ("AND X000" -> "LD X000"); the "[ ]" lines stay, and the grid stage skips them.
// For a fragment, linesBefore is the number of lines, "===" not counted, of the fragments
// before it, so that a failure names the index the whole code would name. Applied fragment by
// fragment, in order, the stages give the same lines as applied to the whole code.
std::vector<std::string> ResolveMarkers(std::span<const std::string> lines,
                                        bool followedByRung = false, size_t linesBefore = 0);

// The same for one rung's fragment, its "[ ]" lines left out of the lines appended to
// resolved. Returns the number of lines of the fragment that are not "===".
size_t ResolveRungMarkers(std::span<const std::string> fragment, bool followedByRung,
                          size_t linesBefore, std::vector<std::string>& resolved);

// The grid stage: writes the listing into the statement grid (ListingGrid::WriteListing),
// which sets ListingRowCount, and tells the user interface.
void WriteListingGrid(const StatementList& statements);
// The same for resolved lines: every line but "[ ]", its words in the row's cells. A line of
// more than four operands fails with the list-index error before anything is written.
void WriteListingGrid(std::vector<std::string> lines);

// Resolves the markers of the whole IntermediateCode, appends END and writes the grid. A
// failure leaves the grid and ListingRowCount as they were.
void BuildListing();

}  // namespace vornlet
