// The subcommands of vornletc. Each takes the arguments after its name and returns its exit
// status from the one table in ExitStatus.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ExitStatus.h"

namespace vornlet::cli {

using Args = std::vector<std::string>;

// Prints one line "vornletc: <message>" on standard error.
void ReportError(const std::string& message);

// Writes bytes to standard output and flushes it; when that fails (a full disk, a closed
// pipe) reports why and returns kExitBadInput, else kExitDone.
int WriteStandardOutput(std::string_view bytes);

// dump FILE: the sheet text stored in a ladder file, byte for byte, to standard output.
int DumpCommand(const Args& args);
// pack ROWS_FILE OUT_FILE: the ladder file of a plain text file of rows, replacing OUT_FILE.
int PackCommand(const Args& args);
// compile [--rows] FILE: the listing of a ladder file (with --rows, of a plain rows file), one
// statement per line, number and words separated by tabs; a compile error's message on
// standard error, the refused rung's lines and reason on a second line, and status 1.
int CompileCommand(const Args& args);
// send [--rows] FILE [--host HOST] [--port PORT]: compiles the ladder file (with --rows a
// plain text file of rows) and sends its listing as the STL view's Send button does; 0 when
// every line was handed over, 1 with the reason when not (for a compile error, what compile
// reports).
int SendCommand(const Args& args);
// check [--rows] FILE: one line per rung, "lines A-B" and "kept", "rewritten" or the refusal;
// status 1 when a rung is refused.
int CheckCommand(const Args& args);

// Reads the ladder file (with plainRows, a plain text file of rows) into LadderSheet, with
// the sheet and compiler modules started afresh. 0 when loaded; otherwise it has reported why
// and returns the exit status.
int LoadSheetFile(const std::string& name, bool plainRows);
// The same for the file that args name for the command ("[--rows] FILE").
int LoadSheetArgs(const Args& args, const std::string& command);
// Compiles the loaded sheet. 0 when the listing stands in the grid; otherwise the error's
// message is on standard error (and, for a refused rung, its lines and reason on a second
// line) and the result is kExitRefused, or kExitBadInput for a cell that cannot be read.
int CompileLoadedSheet();

}  // namespace vornlet::cli
