// Listing generation: intermediate code into the numbered statement list of the grid.
//
// The marker passes work on a plain vector of lines, so they serve the whole IntermediateCode
// as well as one rung's fragment (the lines from its "[ ]" up to, not including, the next
// rung's "[ ]"): applied fragment by fragment, in order, they give the same lines as applied
// to the whole code. Only the grid stage touches the grid.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/Listing.h"

namespace vornlet {

// Stage 1: removes every "===".
void DropOutputEnds(std::vector<std::string>& lines);

// Stage 2: the line after each "MPS", "MRD", "MPP" or "+++" becomes the AND form when it is a
// load ("LD X000" -> "AND X000", "LD> D000 K5" -> "AND> D000 K5"); other lines stay. The
// markers stay. A marker with no line after it fails with the list-index error for
// linesBefore + lines.size() (for the whole code: its number of lines), unless
// followedByRung says that another rung's "[ ]" follows the fragment, which is no load.
void ContinuationPass(std::vector<std::string>& lines, bool followedByRung = false,
                      size_t linesBefore = 0);

// Stage 3: removes every "---" and "+++".
void DropBlockMarkers(std::vector<std::string>& lines);

// Stage 4: the first instruction after each "[ ]" becomes the load form when it is an AND
// form ("AND X000" -> "LD X000"). The "[ ]" lines stay; the grid stage skips them.
void RungStartPass(std::vector<std::string>& lines);

// Stages 1 to 4 in order over a copy of lines: one rung's fragment with its markers resolved
// (or the whole code, without the closing "END"). For a fragment, followedByRung tells whether
// another rung comes after it, and linesBefore is the number of lines, "===" not counted, of
// the fragments before it, so that a failure names the index the whole code would name.
std::vector<std::string> ResolveMarkers(std::vector<std::string> lines, bool followedByRung = false,
                                        size_t linesBefore = 0);

// The statements of resolved lines: every line but "[ ]", split into its words.
std::vector<ListedStatement> ListedStatements(const std::vector<std::string>& lines);

// The grid stage: writes the listing into the statement grid (ListingGrid::WriteListing),
// which sets ListingRowCount, and tells the user interface. A statement of more than four
// operands fails with the list-index error before anything is written.
void WriteListingGrid(const std::vector<ListedStatement>& statements);

// Resolves the markers of the whole IntermediateCode, appends "END" and writes the grid. A
// failure leaves the grid and ListingRowCount as they were.
void BuildListing();

}  // namespace vornlet
