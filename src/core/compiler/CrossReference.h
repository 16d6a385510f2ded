// The cross reference of a diagram: every device its cells name, with the rungs, lines and
// cells that read it and that write it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/compiler/CompilerState.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

// One cell naming a device. Rungs and lines count from 1, as the messages do; the column is
// the cell's, from 0, as the cursor has it.
struct DeviceReference {
    int rung = 0;
    int line = 0;
    int column = 0;
    std::string mnemonic;  // the instruction that names it: "LD", "OUT", "SET", "MOV"
    OperandRole role = OperandRole::Contact;

    bool Writes() const { return RoleWrites(role); }
    bool operator==(const DeviceReference&) const = default;
};

struct DeviceUses {
    Operand device;  // never a constant or a nesting number
    std::vector<DeviceReference> reads;
    std::vector<DeviceReference> writes;
};

// The devices in the controller's order (X, Y, M, S, T, C, D, each by number), each with its
// references in the sheet's order. rows are the sheet's rows, rungs their ranges from rung
// segmentation. A cell that cannot be read names nothing; an operand that names no device of
// the controller is left out (the compile refuses it with its reason).
std::vector<DeviceUses> CrossReference(std::span<const std::string> rows,
                                       std::span<const IndexRange> rungs);

// The cross reference of LadderSheet, segmented into rungs as a compile does.
std::vector<DeviceUses> SheetCrossReference();

// "rung 2 line 5", as the cross reference and the program check name a place.
std::string ReferencePlace(const DeviceReference& reference);

}  // namespace vornlet
