// The program check: the warnings a compile does not stop for, read from the cross reference
// (a coil written by more than one rung, a device written and never read, a latch never
// reset).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/compiler/CrossReference.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

enum class WarningKind {
    DoubleCoil,      // OUT of the same device in more than one rung
    NeverRead,       // an output or relay written and never read
    InputNeverRead,  // an input the program declares and never reads
    TimerNeverRead,  // a timer or counter whose contact is never read
    SetWithoutReset,
};

struct ProgramWarning {
    WarningKind kind = WarningKind::DoubleCoil;
    Operand device;
    std::vector<int> rungs;  // the rungs it concerns, from 1, in order, each once
    // The first cell it concerns, where a click on it puts the cursor: line from 1, column
    // from 0.
    int line = 0;
    int column = 0;
    std::string text;  // the message pane's line
};

// The warnings of a program's cross reference, in the controller's order of the devices and,
// for one device, in the order of the kinds above. declaredInputs are inputs the program's
// device list names: the diagram itself can name an input only by reading it.
std::vector<ProgramWarning> CheckProgram(std::span<const DeviceUses> devices,
                                         std::span<const Operand> declaredInputs = {});

// "Program check: 3 warnings", or "Program check: no warnings".
std::string ProgramCheckSummary(size_t warnings);

}  // namespace vornlet
