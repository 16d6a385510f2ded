// Whether two programs show the same outputs after every scan, from the same start, for every
// input sequence: proved over both scans side by side, or shown by the shortest input script
// after which they part, replayed on the controller's runtime.
#pragma once

#include <string>
#include <vector>

#include "core/plc/PlcProgram.h"
#include "core/plc/Simulation.h"
#include "core/proof/StateSearch.h"

namespace vornlet::proof {

// A device whose value both programs show: a bit, a word, or both (a timer or counter).
struct ObservedDevice {
    int bit = -1;
    int word = -1;
};

// Where the two programs part: the script, the scan time the runtime ran it under, and the
// device's value in each after scan scans-1.
struct Parting {
    std::vector<InputStep> steps;
    int scans = 0;
    int scanMs = PlcRuntime::kDefaultScanMs;
    bool bitDiffers = false;  // else the word does
    int before = 0;
    int after = 0;
};

struct OutputVerdict {
    Verdict verdict = Verdict::Unknown;  // Holds: the same after every scan
    std::string reason;
    Parting parting;
};

// One verdict per observed device, in its order; budget.maxSeconds is for them all.
std::vector<OutputVerdict> CompareOutputs(const PlcProgram& before, const PlcProgram& after,
                                          const std::vector<ObservedDevice>& observed,
                                          const ProofBudget& budget = {});

}  // namespace vornlet::proof
