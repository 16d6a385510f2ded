// Runs the real vornletc program with its output caught in files of a test folder.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

#include "TempFolder.h"

namespace vornlet {

struct VornletcRun {
    int status = -1;  // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
    long peakKiB = 0;  // the most memory the program held at once (its peak resident set)
};

// How the program is started, beyond its arguments.
struct VornletcStart {
    // A file that standard output goes to instead of being caught ("/dev/full").
    std::string standardOutput;
    // The address space the program may use; no limit by default.
    rlim_t addressSpace = RLIM_INFINITY;
};

// Starts vornletc with these arguments (no shell in between) and waits for it.
VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args,
                        const VornletcStart& start = {});

}  // namespace vornlet
