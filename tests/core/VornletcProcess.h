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
    // Another program to start instead, by its full path.
    std::string program;
    // Standard output is a pipe whose reading end is closed already, as when the reader of a
    // pipe has gone (vornletc dump prog.txt | head -1); SIGPIPE does what it does in a shell.
    bool closedPipe = false;
    // A program still running after this long is killed, and its status is -1: a guard for
    // a test whose fault would be a program that never ends, not a time the test waits for.
    int killAfterSeconds = 0;
};

// Starts vornletc with these arguments (no shell in between) and waits for it.
VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args,
                        const VornletcStart& start = {});
// The same for another program, found on the PATH; status 127 when there is none.
VornletcRun RunProgram(const TempFolder& folder, const std::string& name,
                       std::vector<std::string> args);

}  // namespace vornlet
