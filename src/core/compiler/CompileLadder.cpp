// The compile command: every rung checked, the grid written once the whole listing stands.
#include "compiler/Compiler.h"

#include "compiler/CheckedCompile.h"
#include "compiler/CompileError.h"
#include "compiler/ListingGeneration.h"

namespace vornlet {

// Rung by rung, every rung checked against its diagram; the grid is written only once the
// whole listing stands.
Listing CompileLadder() {
    Listing listing = CompileListing();
    WithinMemory([&listing] { WriteListingGrid(listing.statements); });
    return listing;
}

}  // namespace vornlet
