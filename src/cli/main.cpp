// vornletc: ladder files from the command line, for scripts and version control.
#include <cstring>
#include <iostream>
#include <map>

#include "CliCommands.h"

namespace vornlet::cli {

void ReportError(const std::string& message) {
    std::cerr << "vornletc: " << message << '\n';
}

namespace {

const char* const kUsage =
    "usage: vornletc COMMAND ARGS...\n"
    "\n"
    "commands:\n"
    "  dump FILE                 write the sheet text held in a ladder file to standard output\n"
    "  pack ROWS_FILE OUT_FILE   write the ladder file of a plain text file of rows\n"
    "  compile [--rows] FILE     compile a ladder file (with --rows a plain text file of rows)\n"
    "                            and write the statement list, one numbered statement a line,\n"
    "                            its words separated by tabs; a compile error goes to\n"
    "                            standard error, the refused rung's lines on a second line\n"
    "  send [--rows] FILE [--host HOST] [--port PORT]\n"
    "                            compile a ladder file (--rows: a plain text file of rows) and\n"
    "                            send its statement list over TCP, by default to 127.0.0.1\n"
    "                            port 5001\n"
    "  check [--rows] FILE       compile every rung and tell for each whether its statements\n"
    "                            were kept, rewritten to match the diagram, or refused\n"
    "  --help                    show this text\n"
    "  --version                 show the version\n"
    "\n"
    "exit status: 0 done, 1 refused, 2 unreadable or damaged file or wrong usage\n";

using Command = int (*)(const Args&);

const std::map<std::string, Command>& CommandTable() {
    static const std::map<std::string, Command> table = {
        {"check", CheckCommand}, {"compile", CompileCommand}, {"dump", DumpCommand},
        {"pack", PackCommand},   {"send", SendCommand},
    };
    return table;
}

}  // namespace
}  // namespace vornlet::cli

int main(int argc, char** argv) {
    using namespace vornlet::cli;
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "vornletc " VORNLET_VERSION "\n";
        return 0;
    }
    const auto it = CommandTable().find(argv[1]);
    if (it == CommandTable().end()) {
        ReportError(std::string("unknown command '") + argv[1] + "' (see vornletc --help)");
        return 2;
    }
    return it->second(Args(argv + 2, argv + argc));
}
