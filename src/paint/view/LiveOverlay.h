// What live mode lays over the ladder view: per cell, whether it carries power, whether its
// link does, whether its input is forced from the desk, and the current values of its
// operands. The painter asks only for the cells of the rows it draws.
#pragma once

#include <array>
#include <string>

namespace vornlet {

struct LiveCell {
    bool lit = false;
    bool linkLit = false;
    bool forced = false;
    // Beside a timer or counter coil's set value: values[0]; beside a function box's
    // operands A, B, C: values[0] to values[2]. Empty for nothing to show.
    std::array<std::string, 3> values;
};

class LiveOverlay {
public:
    virtual ~LiveOverlay() = default;
    virtual LiveCell CellAt(int row, int col) = 0;
};

}  // namespace vornlet
