// The compiler's one entry, CompileLadder, with the state its stages share.
#pragma once

#include "core/compiler/CompilerState.h"
#include "core/compiler/Listing.h"

namespace vornlet {

class CompiledRungs;

// Compiles the whole LadderSheet, writes the listing into the statement-list grid and returns
// it with its summary. On failure throws the error of the failing step and leaves the grid,
// and with it ListingRowCount, as they were.
Listing CompileLadder();
// The same with the rungs kept in rungs instead of the module's (SheetCompiledRungs).
Listing CompileLadderWith(CompiledRungs& rungs);

}  // namespace vornlet
