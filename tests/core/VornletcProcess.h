// Runs the real vornletc program with its output caught in files of a test folder.
#pragma once

#include <string>
#include <vector>

#include "TempFolder.h"

namespace vornlet {

struct VornletcRun {
    int status = -1;  // the exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Starts vornletc with these arguments (no shell in between) and waits for it.
VornletcRun RunVornletc(const TempFolder& folder, std::vector<std::string> args);
// The same for another program, found on the PATH; status 127 when it cannot be started.
VornletcRun RunProgram(const TempFolder& folder, const std::string& program,
                       std::vector<std::string> args);

}  // namespace vornlet
