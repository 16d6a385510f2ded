// vornletc simulate: a ladder file compiled (or a statement-list text loaded) and run scan by
// scan on the controller core, the changed devices after every scan on standard output.
#include <charconv>
#include <iostream>
#include <sstream>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "compiler/Listing.h"
#include "plc/Simulation.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

const char* const kSimulateUsage =
    "usage: vornletc simulate [--rows | --listing] FILE [--scans N] [--scan-ms MS] "
    "[--inputs SCRIPT]";

// A listing or a script is a text file; this is far beyond any of them.
constexpr size_t kMaxTextSize = size_t{64} << 20;

struct SimulateOptions {
    bool rows = false;
    bool listing = false;
    std::string file;
    std::string script;
    SimulationSettings settings;
};

bool ParseNumber(const std::string& text, int minimum, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= minimum;
}

bool ParseSimulateOptions(const Args& args, SimulateOptions& options) {
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = i + 1 < args.size();
        if ((arg == "--rows" || arg == "--listing") && !haveFile) {
            if (options.rows || options.listing)
                return false;
            (arg == "--rows" ? options.rows : options.listing) = true;
        } else if (arg == "--scans" && valued) {
            if (!ParseNumber(args[++i], 0, options.settings.scans))
                return false;
        } else if (arg == "--scan-ms" && valued) {
            if (!ParseNumber(args[++i], 1, options.settings.scanMs))
                return false;
        } else if (arg == "--inputs" && valued) {
            options.script = args[++i];
        } else if (arg.starts_with("--") || haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return haveFile;
}

// The text of a file, or no value when it has been reported as unreadable.
std::optional<std::string> ReadText(const std::string& name) {
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(name, kMaxTextSize);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return std::nullopt;
    }
    if (!text)
        ReportError(name + ": no such file");
    else if (text->size() > kMaxTextSize)
        ReportError(name + ": too large");
    else
        return text;
    return std::nullopt;
}

// The statement lines to run: the compiled listing's instruction lines, or the listing file's
// lines. A status other than 0 when they could not be had.
int ProgramLines(const SimulateOptions& options, std::vector<std::string>& lines) {
    if (options.listing) {
        const auto text = ReadText(options.file);
        if (!text)
            return kExitBadInput;
        lines = SplitLines(*text);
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

int SimulateCommand(const Args& args) {
    SimulateOptions options;
    if (!ParseSimulateOptions(args, options)) {
        ReportError(kSimulateUsage);
        return kExitBadInput;
    }
    if (!options.script.empty()) {
        const auto script = ReadText(options.script);
        if (!script)
            return kExitBadInput;
        try {
            options.settings.inputs = ParseInputScript(*script);
        } catch (const ScriptError& e) {
            ReportError(options.script + ": " + e.what());
            return kExitBadInput;
        }
    }
    std::vector<std::string> lines;
    if (const int status = ProgramLines(options, lines))
        return status;
    PlcProgram program;
    try {
        program = LoadProgram(lines);
    } catch (const ProgramError& e) {
        std::cerr << e.what() << '\n';
        return kExitRefused;
    }
    Simulate(std::move(program), options.settings, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        ReportError("cannot write to standard output");
        return kExitBadInput;
    }
    return kExitDone;
}

}  // namespace vornlet::cli
