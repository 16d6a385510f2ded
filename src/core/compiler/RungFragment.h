// What compiling one rung gives, apart from where the rung stands and what the rungs before it
// gave: its outcome, its statement count, its operand findings and what it depends on besides its
// rows. A compile keeps these from one run to the next (CompiledRungs).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/compiler/CompileError.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/OperandCheck.h"
#include "core/compiler/RungNetwork.h"

namespace vornlet {

enum class RungOutcome {
    Kept,       // the pipeline's fragment, word for word
    Rewritten,  // the sound translation replaced it
    Refused,
};

// A refusal made at no place: the compile places it where the rung stands.
struct RungRefusal {
    std::string message;      // the pipeline's message, or empty for the refusal's own text
    RungFault fault;          // the reason; row within the rung and column, -1 when unknown
    bool damaged = false;     // a cell of the rung cannot be read
    bool emptySheet = false;  // the one range of a sheet without lines
    // Made after its operands were read: it holds only once they pass the check, whose
    // refusal comes first.
    bool afterOperands = false;

    // The refusal of the rung on the sheet rows of range.
    RungError At(IndexRange range) const;
};

struct RungFragment {
    RungOutcome outcome = RungOutcome::Kept;
    std::optional<RungRefusal> refusal;  // with Refused
    RungOperands operands;               // with Kept and Rewritten: applied in rung order
    size_t statementCount = 0;           // the statements it writes (kept beside it)
    // Lines other than "===" that its intermediate code adds to the count of the rungs after
    // it, which the marker stage names when it fails: none when its markers did not resolve.
    size_t codeLines = 0;

    // What the fragment depends on besides the rung's rows; a compile reuses it only where
    // these are the same.
    bool last = false;  // compiled as the sheet's last rung: no "[ ]" follows its code
    // Its markers did not resolve, and the message may count the code lines before it.
    std::optional<size_t> linesBefore;
    // Its refusal's reason names sheet lines: the first row the rung stood on.
    std::optional<int> firstRow;

    // Which of the compiler's lists its translation wrote: after a compile they hold what the
    // last rung that wrote each left there. The caption its one-line blocks set, if any.
    bool setsBlockRanges = false;
    bool handsWorkRows = false;
    bool buildsBranchTree = false;
    std::optional<std::string> caption;
};

}  // namespace vornlet
