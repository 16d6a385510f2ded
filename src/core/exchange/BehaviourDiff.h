// The behavioural difference of two ladder programs: output by output, whether the two show
// the same value after every scan for every input sequence, proved over both scans, or the
// input script after which they part; and where the rungs that drive an output stand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/compiler/CheckedCompile.h"
#include "core/compiler/RungMeaning.h"
#include "core/plc/PlcProgram.h"
#include "core/proof/StateSearch.h"

namespace vornlet {

// One rung of a program as the check reads it.
struct RungBehaviour {
    int firstLine = 0;  // sheet lines, counted from 1
    int lastLine = 0;
    std::vector<std::string> outputs;  // instruction lines, in the rung's order
    std::unique_ptr<RungMeaning> meaning;
};

struct ProgramBehaviour {
    std::vector<RungBehaviour> rungs;  // the rungs that drive at least one output
    std::vector<RungReport> refused;   // rungs that do not compile; then rungs is incomplete
    PlcProgram program;                // the compiled program, when nothing is refused
};

// Reads every rung of LadderSheet and compiles it; the conditions are numbered in table,
// which the program to be compared with must share.
ProgramBehaviour ReadProgramBehaviour(const std::shared_ptr<ConditionTable>& table);

enum class OutputStatus { Unchanged, Moved, Changed, Added, Removed, Unknown };

struct OutputChange {
    OutputStatus status = OutputStatus::Unchanged;
    proof::Verdict same = proof::Verdict::Holds;  // Fails: the two part after some scan
    std::string output;                           // the device, e.g. "Y003"
    std::string text;                             // the lines that tell it, e.g. "Y003 unchanged\n"
};

// Every Y device either program writes and every observed device (D, or X Y M S T C), once:
// those the new program drives in its order, then those only the old one drives, then the
// other observed ones. observed: device names; an invalid one throws VornletError.
std::vector<OutputChange> CompareBehaviour(const ProgramBehaviour& before,
                                           const ProgramBehaviour& after,
                                           const std::vector<std::string>& observed,
                                           const proof::ProofBudget& budget = {});

// The worst verdict: Fails when some output behaves differently, else Unknown when one could
// not be decided, else Holds.
proof::Verdict BehaviourVerdict(const std::vector<OutputChange>& changes);

}  // namespace vornlet
