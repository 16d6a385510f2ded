// The exit statuses of vornletc, one table for every command: scripts rely on them.
#pragma once

namespace vornlet::cli {

enum ExitStatus : int {
    kExitDone = 0,
    // Refused by the compiler (or the operand check, or a listing that cannot run), let down
    // by the peer of a Send, or an invariant that verify broke.
    kExitRefused = 1,
    // Unreadable, damaged or unwritable input or output, or wrong usage.
    kExitBadInput = 2,
    // verify: no invariant fails, but one could be neither proved nor broken within the budget.
    kExitUnknown = 3,
};

}  // namespace vornlet::cli
