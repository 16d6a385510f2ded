// The compile command: every rung checked, the grid written once the whole listing stands.
#include "core/compiler/Compiler.h"

#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/ListingGeneration.h"

namespace vornlet {

// Rung by rung, every rung checked against its diagram; the grid is written only once the
// whole listing stands.
Listing CompileLadderWith(CompiledRungs& rungs) {
    Listing listing = CompileListingWith(rungs);
    WithinMemory([&listing] { WriteListingGrid(listing.statements); });
    return listing;
}

Listing CompileLadder() {
    return CompileLadderWith(SheetCompiledRungs());
}

}  // namespace vornlet
