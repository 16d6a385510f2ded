// vornletc: ladder files from the command line, for scripts and version control.
#include <csignal>
#include <cstring>

#include "cli/CliCommands.h"
#include "core/compiler/CompileError.h"
#include "core/compiler/CompiledRungs.h"

namespace vornlet::cli {

void ReportError(const std::string& message) {
    ReportProblem("vornletc", message);
}

int ReportFailure(const Problem& problem, const std::string& about) {
    ReportError(about.empty() ? problem.text : about + ": " + problem.text);
    return ExitStatusOf(problem);
}

int ReportFailure(const std::exception& error, const std::string& about) {
    return ReportFailure(ProblemOf(error), about);
}

std::string RefusedRungLines(const std::exception& error) {
    const auto* rung = dynamic_cast<const RungError*>(&error);
    if (rung == nullptr || rung->FirstLine() < 1 || rung->LastLine() < rung->FirstLine())
        return {};
    return "lines " + std::to_string(rung->FirstLine()) + " to " +
           std::to_string(rung->LastLine()) + ": " + rung->Reason();
}

int WriteStandardOutput(std::string_view bytes) {
    return WriteOutput("vornletc", bytes);
}

namespace {

// Each command's usage line and summary, from the command table.
std::string UsageText() {
    std::string text = "usage: vornletc COMMAND ARGS...\n\ncommands:\n";
    for (const Command& command : CommandTable()) {
        text += "  " + UsageLine(command.form).substr(std::strlen("usage: vornletc ")) + "\n";
        std::string_view summary = command.form.summary;
        while (!summary.empty()) {
            const size_t end = std::min(summary.find('\n'), summary.size());
            text += "      " + std::string(summary.substr(0, end)) + "\n";
            summary.remove_prefix(std::min(end + 1, summary.size()));
        }
    }
    text +=
        "  --help                    show this text; after a command, that command's usage\n"
        "  --version                 show the version\n"
        "\n"
        "Options may stand anywhere after the command; \"--\" ends them.\n"
        "exit status: 0 done, 1 refused by the compiler or let down by the peer, 2 unreadable,\n"
        "damaged or unwritable input or output, or wrong usage, 3 (verify, diff) not decided\n"
        "within the budget\n";
    return text;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : CommandTable()) {
        if (command.form.command == name)
            return &command;
    }
    return nullptr;
}

int RunCommand(const Command& command, const Args& args) {
    CommandLine line(command.form);
    if (const auto status = ReadCommandLine(args, line))
        return *status;
    return command.run(line);
}

}  // namespace
}  // namespace vornlet::cli

int main(int argc, char** argv) {
    using namespace vornlet::cli;
    // A reader that goes away (vornletc dump prog.txt | head -1) is a failed write, told and
    // ended with status 2 like any other, not a death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) {
        std::fputs(UsageText().c_str(), stderr);
        return ExitStatusOf(vornlet::Failure::Usage);
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h")
        return WriteStandardOutput(UsageText());
    if (first == "--version")
        return WriteStandardOutput("vornletc " VORNLET_VERSION "\n");
    const Command* command = FindCommand(first);
    if (command == nullptr) {
        ReportError((first.starts_with("-") ? "unknown option '" : "unknown command '") + first +
                    "' (see vornletc --help)");
        return ExitStatusOf(vornlet::Failure::Usage);
    }
    // Each command compiles a sheet once at most: nothing is kept for a next compile.
    const vornlet::CompiledRungsNotKept oneCompile;
    // The commands report their own errors; what reaches this edge still ends with a message
    // and a status of the table, never with an abort.
    try {
        return RunCommand(*command, Args(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
