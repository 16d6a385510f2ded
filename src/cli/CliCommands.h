// The subcommands of vornletc. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 refused (compile error, failed send), 2 unreadable or damaged input or
// wrong usage.
#pragma once

#include <string>
#include <vector>

namespace vornlet::cli {

using Args = std::vector<std::string>;

// Prints one line "vornletc: <message>" on standard error.
void ReportError(const std::string& message);

}  // namespace vornlet::cli
