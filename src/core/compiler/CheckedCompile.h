// Compiling rung by rung with every rung checked against its diagram: the pipeline's
// fragment where it computes the rung's meaning, the sound translation where it does not,
// and a RungError where neither can be had.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/compiler/CompileError.h"
#include "core/compiler/Listing.h"
#include "core/compiler/RungFragment.h"

namespace vornlet {

class CompiledRungs;

struct RungReport {
    int firstLine = 0;  // sheet lines, counted from 1
    int lastLine = 0;
    RungOutcome outcome = RungOutcome::Kept;
    std::optional<RungError> error;  // set when refused
    bool damaged = false;            // refused because a cell cannot be read
};

// The reason of a refusal at a cell whose fields cannot be read.
inline constexpr const char* kDamagedCellReason = "a cell of the rung cannot be read";

// A listing longer than the controller holds (kMaxStatements) is refused at the rung that
// passes the limit. While one of these lives, the limit is lifted: the benchmarks time the
// compile of sheets far beyond it.
class ListingLimitLifted {
public:
    ListingLimitLifted();
    ~ListingLimitLifted();
    ListingLimitLifted(const ListingLimitLifted&) = delete;
    ListingLimitLifted& operator=(const ListingLimitLifted&) = delete;
};

// Every rung of LadderSheet, checked, without stopping at a refusal. Leaves the grid alone.
// Rungs whose rows are those of a rung of the last compile take that rung's fragment
// (SheetCompiledRungs); the reports, the compiler's lists and the caption are what a compile
// of every rung gives.
std::vector<RungReport> CheckLadder();
// The same with the rungs kept in rungs.
std::vector<RungReport> CheckLadderWith(CompiledRungs& rungs);

// The listing of the whole sheet, END included, with its summary; throws the first rung's
// RungError. Leaves the grid alone. Takes the fragments of unchanged rungs as CheckLadder does.
Listing CompileListing();
Listing CompileListingWith(CompiledRungs& rungs);

}  // namespace vornlet
