// The compiler's one entry, CompileLadder, with the state its stages share.
#pragma once

#include "compiler/CompilerState.h"

namespace vornlet {

// Compiles the whole LadderSheet into the statement-list grid. On failure throws the
// error of the failing step and leaves the grid and ListingRowCount as they were.
void CompileLadder();

}  // namespace vornlet
