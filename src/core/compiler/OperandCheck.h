// The operand check of a compile, run once a rung's statements are proven equal to its
// diagram: every operand its cells name against the device model, and the MC zones from rung
// to rung, so that a listing that passes is one the controller can run.
#pragma once

#include <string_view>
#include <vector>

#include "compiler/CompileError.h"
#include "compiler/RungNetwork.h"
#include "device/InstructionSet.h"

namespace vornlet {

class OperandCheck {
public:
    // Throws the RungError of the rung's first cell at fault, in line and column order.
    // Lines are the rung's sheet lines, counted from 1.
    void CheckRung(const RungNetwork& network, int firstLine, int lastLine);
    // Throws the RungError of the MC that is still open after the last rung.
    void Finish() const;

private:
    struct Place {
        int firstLine = 0;
        int lastLine = 0;
        int row = 0;  // sheet row and column of the MC cell
        int col = 0;
    };

    ZoneNesting zones_;
    std::vector<Place> openedAt_;          // indexed by the zone's place
    std::vector<std::string_view> words_;  // of the cell being checked, kept from cell to cell
};

}  // namespace vornlet
