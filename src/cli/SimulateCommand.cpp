// vornletc simulate: a ladder file compiled (or a statement-list text loaded) and run scan by
// scan on the controller core, the changed devices after every scan on standard output.
#include <iostream>
#include <sstream>

#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/compiler/Listing.h"
#include "core/io/FileSystem.h"
#include "core/plc/Simulation.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

// A listing or a script is a text file; this is far beyond any of them.
constexpr size_t kMaxTextSize = size_t{64} << 20;

struct SimulateOptions {
    bool rows = false;
    bool listing = false;
    std::string file;
    std::string script;
    SimulationSettings settings;
};

SimulateOptions ReadOptions(const CommandLine& line) {
    SimulateOptions options;
    options.rows = line.Has("--rows");
    options.listing = line.Has("--listing");
    options.file = line.Operand(0);
    options.script = line.Text("--inputs");
    // The table holds both within int.
    options.settings.scans = static_cast<int>(line.Number("--scans", options.settings.scans));
    options.settings.scanMs = static_cast<int>(line.Number("--scan-ms", options.settings.scanMs));
    return options;
}

// The statement lines to run: the compiled listing's instruction lines, or the listing file's
// lines. A status other than 0 when they could not be had.
int ProgramLines(const SimulateOptions& options, std::vector<std::string>& lines) {
    if (options.listing) {
        try {
            lines = SplitLines(ReadInputFile(options.file, kMaxTextSize, "too large"));
        } catch (const std::exception& e) {
            return ReportFailure(e, options.file);
        }
        return kExitDone;
    }
    if (const int status = LoadSheetFile(options.file, options.rows))
        return status;
    Listing listing;
    if (const int status = CompileLoadedSheet(&listing))
        return status;
    lines = ListingTextLines(listing);
    return kExitDone;
}

}  // namespace

int SimulateCommand(const CommandLine& line) {
    SimulateOptions options = ReadOptions(line);
    if (!options.script.empty()) {
        try {
            options.settings.inputs =
                ParseInputScript(ReadInputFile(options.script, kMaxTextSize, "too large"));
        } catch (const std::exception& e) {
            return ReportFailure(e, options.script);
        }
    }
    std::vector<std::string> lines;
    if (const int status = ProgramLines(options, lines))
        return status;
    PlcProgram program;
    try {
        program = LoadProgram(lines);
    } catch (const std::exception& e) {
        // "line N: reason", as the listing's own message, without the program's name.
        const Problem problem = ProblemOf(e);
        std::cerr << problem.text << '\n';
        return ExitStatusOf(problem);
    }
    Simulate(std::move(program), options.settings, std::cout, std::cerr);
    // What is left in the stream's buffer goes the way every command writes, and a write that
    // failed before is reported as that one reports it.
    return WriteStandardOutput({});
}

}  // namespace vornlet::cli
