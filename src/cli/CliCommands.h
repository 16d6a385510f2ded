// The subcommands of vornletc. Each takes its command line, read by the table of
// CommandTable.cpp, and returns its exit status from the one table in ExitStatus.h.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "core/compiler/Listing.h"

namespace vornlet {
class DeviceComments;
}

namespace vornlet::cli {

// Prints one line "vornletc: <message>" on standard error.
void ReportError(const std::string& message);

// Reports the problem as "vornletc: ABOUT: text", or "vornletc: text" without about, and
// returns its exit status (ExitStatusOf).
int ReportFailure(const Problem& problem, const std::string& about = {});
// The same for the problem an exception stands for (ProblemOf).
int ReportFailure(const std::exception& error, const std::string& about = {});

// For a refused rung, "lines A to B: reason"; empty for any other error.
std::string RefusedRungLines(const std::exception& error);

// The whole of a file a command reads. Fails with the file's error (FileOpenError, which
// names the file), or as damaged input with "no such file" or with tooLarge beyond limit bytes;
// these two name no file, so that the command's report puts the name in front.
std::string ReadInputFile(const std::string& name, size_t limit, const std::string& tooLarge);

// Writes bytes to standard output and flushes it; when that fails (a full disk, a closed
// pipe) reports why and returns kExitBadInput, else kExitDone.
int WriteStandardOutput(std::string_view bytes);

// A command: its line as the table describes it, and what runs once that line is read.
struct Command {
    CommandForm form;
    int (*run)(const CommandLine& line);
};
// Every command of vornletc, in the order its help lists them.
const std::vector<Command>& CommandTable();

// dump FILE: the sheet text stored in a ladder file, byte for byte, to standard output; a
// text of more lines than a sheet may hold is refused as opening refuses it.
int DumpCommand(const CommandLine& line);
// pack ROWS_FILE OUT_FILE: the ladder file of a plain text file of rows, replacing OUT_FILE.
int PackCommand(const CommandLine& line);
// compile [--rows] FILE: the listing of a ladder file (with --rows, of a plain rows file), one
// statement per line, number and words separated by tabs; a compile error's message on
// standard error, the refused rung's lines and reason on a second line, and status 1.
int CompileCommand(const CommandLine& line);
// send [--rows] FILE [--host HOST] [--port PORT]: compiles the ladder file (with --rows a
// plain text file of rows) and sends its listing as the STL view's Send button does; 0 when
// every line was handed over, 1 with the reason when not (for a compile error, what compile
// reports).
int SendCommand(const CommandLine& line);
// check [--rows] FILE: one line per rung, "lines A-B" and "kept", "rewritten" or the refusal;
// status 1 when a rung is refused.
int CheckCommand(const CommandLine& line);
// diff [--rows] OLD NEW: per output, unchanged, moved, changed (with an assignment where the
// two part), added or removed; status 0 when nothing behaves differently, 1 when something
// does or a rung is refused.
int DiffCommand(const CommandLine& line);
// export --plcopen|--il [--rows] FILE OUT [--scan-ms MS]: the PLCopen TC6 XML project of the
// sheet, or the IEC instruction list of its listing timed for MS a scan, replacing OUT; 1 when
// an element or statement has no such form or a rung is refused, 2 for unreadable input or an
// unwritable OUT.
int ExportCommand(const CommandLine& line);
// import --plcopen IN.xml OUT: the LD body as a ladder file replacing OUT; 1 with the element's
// localId and the reason when it does not fit the grid, 2 for an unreadable document or OUT.
// Nothing is written unless the whole body fits.
int ImportCommand(const CommandLine& line);
// render [--rows] FILE OUT.svg|OUT.png [--lines A-B]: the diagram as the view paints it, without
// the cursor, replacing OUT; 2 for unreadable input, an unwritable OUT or a PNG taller than
// PNG readers take. Nothing is written on a failure.
int RenderCommand(const CommandLine& line);
// Why the text is no range of lines "A-B" with 1 <= A <= B; no value when it is one.
std::optional<std::string> LinesProblem(const std::string& text);
// simulate [--rows | --listing] FILE [--scans N] [--scan-ms MS] [--inputs SCRIPT]: runs the
// compiled ladder file (or the statement-list text) scan by scan; after each scan "SCAN DEVICE
// VALUE" for every changed device, faults as "SCAN fault STATEMENT reason" on standard error;
// 1 with "line N: reason" when the listing cannot run.
int SimulateCommand(const CommandLine& line);
// verify [--rows] FILE --invariant EXPR ...: per invariant "holds", "fails" with the input
// script and scan time that break it, or "unknown" with the reason; 0 when all hold, 1 when one
// fails, 3 when one is unknown and none fails.
int VerifyCommand(const CommandLine& line);

// Reads the ladder file (with plainRows, a plain text file of rows) into LadderSheet, with
// the sheet and compiler modules started afresh. 0 when loaded; otherwise it has reported why
// and returns the exit status.
int LoadSheetFile(const std::string& name, bool plainRows);
// The same for the file a command names first, a rows file when --rows is given.
int LoadSheetOperand(const CommandLine& line);
// The device comments of the file LoadSheetFile loaded last ("FILE.devices" beside it); empty
// when it has none. A damaged comment file has been reported on standard error, naming its
// file and line, and holds what came before the damage.
const DeviceComments& LoadedDeviceComments();
// Compiles the loaded sheet. 0 when the listing stands in the grid, and in listing when one is
// given; otherwise the error's message is on standard error (and, for a refused rung, its
// lines and reason on a second line) and the result is the error's exit status: kExitRefused
// for a refused rung, kExitBadInput for a cell that cannot be read or a compile out of memory.
int CompileLoadedSheet(Listing* listing = nullptr);

}  // namespace vornlet::cli
