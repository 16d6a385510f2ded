// Internal invariants. A broken one is a fault of the program, never of its input: it ends the
// program at once, naming the place, instead of travelling on as an error a user could be
// shown. Checked in every build.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace vornlet {

[[noreturn]] inline void BrokenInvariant(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace vornlet

#define VORNLET_INVARIANT(condition) \
    ((condition) ? void(0) : ::vornlet::BrokenInvariant(#condition, __FILE__, __LINE__))
