// The search shared by every proof over scan models: backwards from the states to be avoided,
// one scan per layer, then forwards from the start along the shortest way, and the scan times
// under which the controller's runtime may follow a way the model's timers allow.
#pragma once

#include <string>
#include <vector>

#include "core/plc/Simulation.h"
#include "core/proof/ScanModel.h"

namespace vornlet::proof {

// How far a proof may go before it answers "unknown".
struct ProofBudget {
    int maxScans = 100000;          // steps of the search, each one scan further back
    long long maxNodes = 40000000;  // decision-diagram nodes held at once (about 1 GB)
    double maxSeconds = 60;
};

enum class Verdict { Holds, Fails, Unknown };

// Scan models of one proof space run side by side: the same inputs in every scan, each with
// its own state. One model alone is the program itself; two are the product of a comparison.
class SideBySide {
public:
    explicit SideBySide(std::vector<const ScanModel*> models);
    bdd StartState() const { return start_; }
    bdd FreeCube() const { return freeCube_; }
    bdd AfterScan(const bdd& f) const;
    const std::vector<const StateVariable*>& State() const { return state_; }
    const std::vector<FreeVariable>& Free() const { return free_; }

private:
    std::vector<const ScanModel*> models_;
    std::vector<const StateVariable*> state_;
    std::vector<FreeVariable> free_;  // each variable once: shared inputs are not repeated
    bdd start_;
    bdd freeCube_;
};

struct Search {
    Verdict verdict = Verdict::Unknown;  // Fails: the start reaches the bad states
    std::string reason;                  // why it is unknown
    std::vector<bdd> layers;             // layers[k]: states k scans from bad, no fewer
};

Search SearchBackwards(const SideBySide& machine, const bdd& bad, const ProofBudget& budget);

// The inputs of every scan along the shortest way from the start into layers[0], as script
// steps: every input change, from all inputs off.
std::vector<InputStep> WalkForward(const SideBySide& machine, const std::vector<bdd>& layers);

// "60", "2.5": seconds as a reason tells them.
std::string SecondsText(double seconds);

// The scan times worth a replay of a way of scans scans: the default first, then every time
// just at and just below a threshold at which a timer of a fixed set value closes.
std::vector<int> ScanTimesToTry(const std::vector<const PlcProgram*>& programs, int scans);

}  // namespace vornlet::proof
