// The behavioural difference of two ladder programs: output by output, the logic of every rung
// that drives it, compared exactly on the decision diagrams of the compiler's check.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compiler/CheckedCompile.h"
#include "compiler/RungMeaning.h"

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
};

// Reads every rung of LadderSheet; the conditions are numbered in table, which the program
// to be compared with must share.
ProgramBehaviour ReadProgramBehaviour(const std::shared_ptr<ConditionTable>& table);

enum class OutputStatus { Unchanged, Moved, Changed, Added, Removed };

struct OutputChange {
    OutputStatus status = OutputStatus::Unchanged;
    std::string output;  // the output's instruction line, e.g. "OUT Y003"
    std::string text;    // the line that tells it, e.g. "Y003 changed: now on when X001=1, was off"
};

// Every output of either program once: those of the new one in its order, then those only the
// old one drives.
std::vector<OutputChange> CompareBehaviour(const ProgramBehaviour& before,
                                           const ProgramBehaviour& after,
                                           const ConditionTable& table);

// True when some output behaves differently (changed, added or removed).
bool BehaviourDiffers(const std::vector<OutputChange>& changes);

}  // namespace vornlet
