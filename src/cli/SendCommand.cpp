// vornletc send: compiles a ladder file (or a plain rows file) and sends its listing over TCP
// exactly as the STL view's Send button does.
#include <QCoreApplication>

#include "cli/CliCommands.h"
#include "net/transfer/ListingSender.h"

namespace vornlet::cli {

int SendCommand(const CommandLine& line) {
    ListingSender sender;
    sender.remoteHost = line.Text("--host", sender.remoteHost);
    sender.remotePort = line.Text("--port", sender.remotePort);
    if (const int status = LoadSheetOperand(line))
        return status;
    if (const int status = CompileLoadedSheet())
        return status;
    // The sender waits in an event loop, which needs the application object.
    int argc = 1;
    char name[] = "vornletc";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const SendResult result = sender.SendListing();
    if (!result.Complete()) {
        ReportError(SendResultText(result));
        return ExitStatusOf(Failure::Unavailable);
    }
    return WriteStandardOutput(SendResultText(result) + '\n');
}

}  // namespace vornlet::cli
