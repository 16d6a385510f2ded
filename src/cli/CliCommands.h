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
// compile [--rows] FILE: the listing of a ladder file (with --rows, of a plain rows file), one
// statement per line, number and words separated by tabs; a compile error's message alone on
// standard error and status 1.
int CompileCommand(const Args& args);
// send [--rows] FILE [--host HOST] [--port PORT]: compiles the ladder file (with --rows a
// plain text file of rows) and sends its listing as the STL view's Send button does; 0 when
// every line was handed over, 1 with the reason when not.
int SendCommand(const Args& args);

}  // namespace vornlet::cli
