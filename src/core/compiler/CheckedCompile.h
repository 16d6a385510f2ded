// Compiling rung by rung with every rung checked against its diagram: the pipeline's
// fragment where it computes the rung's meaning, the sound translation where it does not,
// and a RungError where neither can be had.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/CompileError.h"

namespace vornlet {

enum class RungOutcome {
    Kept,       // the pipeline's fragment, word for word
    Rewritten,  // the sound translation replaced it
    Refused,
};

struct RungReport {
    int firstLine = 0;  // sheet lines, counted from 1
    int lastLine = 0;
    RungOutcome outcome = RungOutcome::Kept;
    std::optional<RungError> error;  // set when refused
    bool damaged = false;            // refused because a cell cannot be read
};

// The reason of a refusal at a cell whose fields cannot be read.
inline constexpr const char* kDamagedCellReason = "a cell of the rung cannot be read";

// What the last successful compile wrote.
struct CompileSummary {
    int rungs = 0;       // rungs that wrote at least one statement
    int statements = 0;  // listed statements, "END" included
};

// Every rung of LadderSheet, checked, without stopping at a refusal. Leaves the grid alone.
std::vector<RungReport> CheckLadder();

// The listing of the whole sheet, "END" included; throws the first rung's RungError.
// summary, when given, receives the figures.
std::vector<std::string> CompileListing(CompileSummary* summary = nullptr);

// The figures of the last successful CompileLadder; zero before the first.
const CompileSummary& LastCompileSummary();
void SetLastCompileSummary(const CompileSummary& summary);

// The message pane's line after a successful compile.
std::string CompileSummaryText(const CompileSummary& summary);

}  // namespace vornlet
