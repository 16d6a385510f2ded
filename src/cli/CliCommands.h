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

// dump FILE: the sheet text stored in a ladder file, byte for byte, to standard output.
int DumpCommand(const Args& args);
// pack ROWS_FILE OUT_FILE: the ladder file of a plain text file of rows, replacing OUT_FILE.
int PackCommand(const Args& args);

}  // namespace vornlet::cli
