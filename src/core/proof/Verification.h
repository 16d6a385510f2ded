// Proving an invariant of a program for every input sequence, or finding the shortest input
// sequence that breaks it, checked on the controller's own runtime before it is reported.
#pragma once

#include <string>
#include <vector>

#include "core/plc/PlcProgram.h"
#include "core/plc/Simulation.h"
#include "core/proof/Invariant.h"
#include "core/proof/StateSearch.h"

namespace vornlet::proof {

// The input script that leads from the start into a state that breaks the invariant, with the
// scan time under which the controller's runtime does so.
struct Counterexample {
    std::vector<InputStep> steps;  // every input change, from all inputs off
    int scans = 0;                 // the invariant is broken after scan scans-1; 0: at the start
    int scanMs = PlcRuntime::kDefaultScanMs;
};

struct VerifyResult {
    Verdict verdict = Verdict::Unknown;
    std::string reason;  // why it is unknown
    Counterexample counterexample;
};

VerifyResult VerifyInvariant(const PlcProgram& program, const Invariant& invariant,
                             const ProofBudget& budget = {});

// Runs the steps on the runtime for scans scans; the first scan after which (or, 0, the start
// in which) the invariant does not hold, or -1.
int FirstBrokenScan(const PlcProgram& program, const Invariant& invariant,
                    const Counterexample& counterexample);

// The script lines "SCAN DEVICE VALUE" that simulate --inputs reads.
std::string ScriptText(const std::vector<InputStep>& steps);

}  // namespace vornlet::proof
