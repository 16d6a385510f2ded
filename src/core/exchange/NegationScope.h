// Where an INV's inversion begins. The listing's INV inverts the result of its own branch so
// far, from the branch's start; a NOT block in an LD network inverts the power that reaches it,
// from the left rail. The two agree where the INV's branch starts at the rail, and on the
// paths the outputs share from the rail, whose result so far is that power.
#pragma once

#include <optional>

#include "core/compiler/RungNetwork.h"

namespace vornlet {

// The first INV of the rung's tree, in the order of its paths, whose NOT block would invert
// more than the listing's INV does; none without a tree. Row and column are the rung's own.
std::optional<RungFault> InverterBeyondItsBranch(const RungNetwork& network);

}  // namespace vornlet
