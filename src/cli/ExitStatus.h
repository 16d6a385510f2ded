// The exit statuses of vornletc and vornlet-plc, and the one table that gives each failure
// its status: scripts rely on them.
#pragma once

#include <exception>

#include "core/base/Errors.h"

namespace vornlet::cli {

enum ExitStatus : int {
    kExitDone = 0,
    // Refused by the compiler (or the operand check, or a listing that cannot run), let down
    // by the peer of a Send or a port that cannot be opened, or an invariant that verify broke.
    kExitRefused = 1,
    // Unreadable, damaged or unwritable input or output, running out of memory, or wrong usage.
    kExitBadInput = 2,
    // verify: no invariant fails, but one could be neither proved nor broken within the budget.
    kExitUnknown = 3,
};

// The status a command ends with after this failure.
ExitStatus ExitStatusOf(Failure failure);
ExitStatus ExitStatusOf(const Problem& problem);
// Of any exception, by the problem it stands for (ProblemOf).
ExitStatus ExitStatusOf(const std::exception& error);

}  // namespace vornlet::cli
