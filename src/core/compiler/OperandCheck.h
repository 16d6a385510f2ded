// The operand check of a compile, run once a rung's statements are proven equal to its
// diagram: every operand its cells name against the device model, and the MC zones from rung
// to rung, so that a listing that passes is one the controller can run.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/compiler/CompileError.h"
#include "core/compiler/RungNetwork.h"
#include "core/device/InstructionSet.h"

namespace vornlet {

// What the operand check finds in one rung from its network alone: the MC and MCR it opens and
// closes, in line and column order, up to its first cell whose operands are refused, and that
// refusal. Whether a zone can open or close depends on the rungs before, so the steps are
// applied in rung order (OperandCheck::Apply); rows are the rung's own, from 0.
struct RungOperands {
    struct ZoneStep {
        bool opens = false;  // MC; an MCR closes
        int number = 0;
        int row = 0;
        int col = 0;
    };
    std::vector<ZoneStep> steps;
    std::optional<RungFault> refusal;
};

class OperandCheck {
public:
    // Throws the RungError of the rung's first cell at fault, in line and column order.
    // Lines are the rung's sheet lines, counted from 1.
    void CheckRung(const RungNetwork& network, int firstLine, int lastLine);
    // The rung's findings, without the zones of the rungs before.
    RungOperands Read(const RungNetwork& network);
    // The findings of the rung whose first sheet row is firstRow, after the rungs before it:
    // CheckRung in two halves.
    void Apply(const RungOperands& operands, int firstLine, int lastLine, int firstRow);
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
