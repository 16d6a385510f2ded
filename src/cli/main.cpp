// vornletc: ladder files from the command line, for scripts and version control.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <new>

#include "CliCommands.h"

namespace vornlet::cli {

void ReportError(const std::string& message) {
    std::cerr << "vornletc: " << message << '\n';
}

int WriteStandardOutput(std::string_view bytes) {
    std::cout.flush();
    errno = 0;
    if (std::cout.good() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
        std::fflush(stdout) == 0) {
        return kExitDone;
    }
    const int error = errno;
    ReportError(error != 0 ? "cannot write to standard output: " + std::string(std::strerror(error))
                           : std::string("cannot write to standard output"));
    return kExitBadInput;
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
    "  diff [--rows] OLD NEW [--observe DEVICE ...] [--max-scans N] [--max-seconds S]\n"
    "                            compare what two ladder files do after every scan, for every\n"
    "                            input sequence, Y devices and observed ones: unchanged, moved,\n"
    "                            changed (with the input script after which they part), added\n"
    "                            or removed; status 1 when anything behaves differently, 3 when\n"
    "                            an output could not be decided within the budget\n"
    "  export --plcopen [--rows] FILE OUT\n"
    "                            write the sheet as a PLCopen TC6 XML 2.01 project\n"
    "  export --il [--rows] FILE OUT\n"
    "                            write the compiled listing as an IEC 61131-3 instruction list\n"
    "  import --plcopen IN.xml OUT\n"
    "                            write the LD body of a PLCopen TC6 XML project as a ladder\n"
    "                            file; status 1 and the element's localId when it does not fit\n"
    "  render [--rows] FILE OUT.svg|OUT.png [--lines A-B]\n"
    "                            draw the diagram (lines A to B) as the editor's view paints it\n"
    "  simulate [--rows | --listing] FILE [--scans N] [--scan-ms MS] [--inputs SCRIPT]\n"
    "                            run the compiled ladder file (--listing: a statement-list\n"
    "                            text) scan by scan and write \"SCAN DEVICE VALUE\" for every\n"
    "                            device that changed; SCRIPT lines \"SCAN X000 1\" drive inputs\n"
    "  verify [--rows] FILE --invariant EXPR [--invariant EXPR ...] [--max-scans N]\n"
    "         [--max-seconds S]  prove each invariant after every scan, for every input\n"
    "                            sequence and scan time, or give the input script that breaks\n"
    "                            it; status 1 when one fails, 3 when one is unknown\n"
    "  --help                    show this text\n"
    "  --version                 show the version\n"
    "\n"
    "exit status: 0 done, 1 refused by the compiler or let down by the peer, 2 unreadable,\n"
    "damaged or unwritable input or output, or wrong usage, 3 (verify) not proved within\n"
    "the budget\n";

using Command = int (*)(const Args&);

const std::map<std::string, Command>& CommandTable() {
    static const std::map<std::string, Command> table = {
        {"check", CheckCommand},       {"compile", CompileCommand}, {"diff", DiffCommand},
        {"dump", DumpCommand},         {"export", ExportCommand},   {"import", ImportCommand},
        {"pack", PackCommand},         {"render", RenderCommand},   {"send", SendCommand},
        {"simulate", SimulateCommand}, {"verify", VerifyCommand},
    };
    return table;
}

}  // namespace
}  // namespace vornlet::cli

int main(int argc, char** argv) {
    using namespace vornlet::cli;
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitBadInput;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        return WriteStandardOutput(kUsage);
    if (std::strcmp(argv[1], "--version") == 0)
        return WriteStandardOutput("vornletc " VORNLET_VERSION "\n");
    const auto it = CommandTable().find(argv[1]);
    if (it == CommandTable().end()) {
        ReportError(std::string("unknown command '") + argv[1] + "' (see vornletc --help)");
        return kExitBadInput;
    }
    // The commands report their own errors; what reaches this edge still ends with a message
    // and a status of the table, never with an abort.
    try {
        return it->second(Args(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
        ReportError("Out of memory");
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return kExitBadInput;
}
