// The exit statuses of vornletc, one table for every command: scripts rely on them.
#pragma once

namespace vornlet::cli {

enum ExitStatus : int {
    kExitDone = 0,
    // Refused by the compiler (or the operand check, or a listing that cannot run), or let
    // down by the peer of a Send.
    kExitRefused = 1,
    // Unreadable, damaged or unwritable input or output, or wrong usage.
    kExitBadInput = 2,
};

}  // namespace vornlet::cli
