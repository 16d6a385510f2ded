// vornlet-plc: the soft controller. Takes the programs that Send transmits on its program
// port, runs them scan by scan, and serves its devices over Modbus TCP.
#include <QCoreApplication>
#include <climits>
#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "core/transfer/NetworkDefaults.h"
#include "net/plc/SoftPlc.h"

namespace {

using vornlet::cli::OptionKind;

// The help texts below name the default ports in words.
static_assert(vornlet::kProgramPort == 5001, "the --port help names the program port");
static_assert(vornlet::kModbusDefaultPort == 1502, "the --modbus-port help names the Modbus port");

const vornlet::cli::CommandForm kForm{
    "vornlet-plc",
    "",
    "[--host HOST] [--port PORT] [--modbus-port PORT] [--scan-ms MS]",
    "The Vornlet soft controller: runs the statement lists that Send transmits and serves its\n"
    "devices over Modbus TCP. Port 0 lets the system pick a free port.",
    {
        {"--host", OptionKind::Text, "HOST", "address to listen on (127.0.0.1)"},
        {"--port", OptionKind::Number, "PORT", "program port (5001)", 0, 65535},
        {"--modbus-port", OptionKind::Number, "PORT", "Modbus TCP port (1502)", 0, 65535},
        {"--scan-ms", OptionKind::Number, "MS", "length of one scan in milliseconds (100)", 1,
         INT_MAX},
        {"--version", OptionKind::Flag, {}, "show the version"},
        // Limits for tests that cannot wait the real ones out; not listed by --help.
        {"--modbus-idle-ms", OptionKind::Number, "MS", {}, 1, INT_MAX},
        {"--program-stall-ms", OptionKind::Number, "MS", {}, 1, INT_MAX},
        {"--program-deadline-ms", OptionKind::Number, "MS", {}, 1, INT_MAX},
        {"--statistics-ms", OptionKind::Number, "MS", {}, 1, INT_MAX},
    },
    {},
    0,
    0,
};

// Turns the command line into SoftPlcSettings, starts one SoftPlc with them and then hands control
// to the Qt event loop. Print puts the program's name before a line and flushes it at once, so
// that a reader on a pipe sees it without delay. A bad option value ends the process with code 2
// and a failed start with code 1; otherwise the event loop's result is the exit code.
void Print(FILE* stream, const QString& line) {
    std::fprintf(stream, "vornlet-plc: %s\n", line.toLatin1().constData());
    std::fflush(stream);
}

// Starts the controller and runs it until it is stopped; a port that cannot be opened ends it
// with its reason.
int Run(int argc, char** argv, const vornlet::cli::CommandLine& commandLine) {
    QCoreApplication application(argc, argv);
    vornlet::SoftPlcSettings settings;
    settings.host = QString::fromLatin1(commandLine.Text("--host", settings.host.toStdString()));
    // The table holds each within its type.
    settings.port = static_cast<quint16>(commandLine.Number("--port", settings.port));
    settings.modbusPort =
        static_cast<quint16>(commandLine.Number("--modbus-port", settings.modbusPort));
    settings.scanMs = static_cast<int>(commandLine.Number("--scan-ms", settings.scanMs));
    // Limits in milliseconds, for tests that cannot wait the real ones out.
    settings.modbus.idleMs =
        static_cast<int>(commandLine.Number("--modbus-idle-ms", settings.modbus.idleMs));
    settings.programPort.stallMs =
        static_cast<int>(commandLine.Number("--program-stall-ms", settings.programPort.stallMs));
    settings.programPort.deadlineMs = static_cast<int>(
        commandLine.Number("--program-deadline-ms", settings.programPort.deadlineMs));
    settings.statisticsMs =
        static_cast<int>(commandLine.Number("--statistics-ms", settings.statisticsMs));
    vornlet::SoftPlc plc(settings);
    QObject::connect(&plc, &vornlet::SoftPlc::logLine,
                     [](const QString& line) { Print(stdout, line); });
    if (const std::optional<vornlet::Problem> problem = plc.Start()) {
        Print(stderr, QString::fromLatin1(problem->text));
        return vornlet::cli::ExitStatusOf(*problem);
    }
    Print(stdout, QStringLiteral("listening on %1 port %2 for programs, Modbus TCP on port %3, "
                                 "scans of %4 ms")
                      .arg(settings.host)
                      .arg(plc.ProgramPort())
                      .arg(plc.ModbusPort())
                      .arg(settings.scanMs));
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    vornlet::cli::CommandLine commandLine(kForm);
    if (const auto status = vornlet::cli::ReadCommandLine({argv + 1, argv + argc}, commandLine))
        return *status;
    if (commandLine.Has("--version"))
        return vornlet::cli::WriteOutput(kForm.program, "vornlet-plc " VORNLET_VERSION "\n");
    // What reaches this edge (running out of memory while starting) ends with a message and a
    // status of the table, never with an abort.
    try {
        return Run(argc, argv, commandLine);
    } catch (const std::exception& error) {
        const vornlet::Problem problem = vornlet::ProblemOf(error);
        Print(stderr, QString::fromLatin1(problem.text));
        return vornlet::cli::ExitStatusOf(problem);
    }
}
