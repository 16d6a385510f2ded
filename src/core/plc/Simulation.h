// Simulating a program: scans driven by an input script, and after each scan one line per
// device that changed. vornletc simulate prints exactly these lines.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/plc/PlcRuntime.h"

namespace vornlet {

// "SCAN DEVICE VALUE": input X n takes the value from that scan on.
struct InputStep {
    int scan = 0;
    int input = 0;
    bool on = false;
};

// The steps of a script text, one a line, blank lines skipped; ScriptError "line N: reason"
// for a line that is no step.
std::vector<InputStep> ParseInputScript(const std::string& text);

class ScriptError : public VornletError {
public:
    using VornletError::VornletError;
};

struct SimulationSettings {
    int scans = 100;
    int scanMs = PlcRuntime::kDefaultScanMs;
    std::vector<InputStep> inputs;
};

// Runs the scans; after each, "SCAN DEVICE VALUE" for every changed device to out, and
// "SCAN fault STATEMENT reason" for every run-time fault to faults; stops once out has failed.
void Simulate(PlcProgram program, const SimulationSettings& settings, std::ostream& out,
              std::ostream& faults);

}  // namespace vornlet
