// Tracing power through the wires of a grid: from an element's input, along horizontal lines
// and vertical links, to every element output and rail junction that feeds it. Power may run
// through the lines both ways, as drawn wires join, or only from left to right, as the
// compiler reads a rung.
#pragma once

#include <vector>

#include "core/exchange/LadderGrid.h"

namespace vornlet {

// A junction is the right edge of cell (row, col); col -1 is the left rail on that row.
struct Junction {
    int row = 0;
    int col = 0;
    bool operator==(const Junction&) const = default;
};

// An element output, or the rail, that feeds an input, and the wire's route from the input.
struct Feed {
    Junction source;
    std::vector<Junction> route;  // from the input's junction to the source's, step by step
};

enum class WireFlow {
    BothWays,   // every element the wires join
    Rightward,  // a line passes power from its left end to its right only: every feed stands
                // left of the input
};

class WireTracer {
public:
    explicit WireTracer(const LadderGrid& grid, WireFlow flow = WireFlow::BothWays)
        : grid_(grid), flow_(flow) {}

    // Everything the input at junction start receives power from, nearest first.
    std::vector<Feed> FeedsOf(Junction start) const;

private:
    bool Wire(int row, int col) const;
    std::vector<Junction> Neighbours(Junction j) const;

    const LadderGrid& grid_;
    WireFlow flow_;
};

}  // namespace vornlet
