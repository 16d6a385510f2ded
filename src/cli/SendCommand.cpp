// vornletc send: compiles a ladder file (or a plain rows file) and sends its listing over TCP
// exactly as the STL view's Send button does.
#include <QCoreApplication>

#include "CliCommands.h"
#include "transfer/ListingSender.h"

namespace vornlet::cli {

namespace {

const char* const kSendUsage = "usage: vornletc send [--rows] FILE [--host HOST] [--port PORT]";

struct SendOptions {
    bool rows = false;
    std::string file;
    ListingSender sender;
};

bool ParseSendOptions(const Args& args, SendOptions& options) {
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--rows") {
            options.rows = true;
        } else if ((arg == "--host" || arg == "--port") && i + 1 < args.size()) {
            (arg == "--host" ? options.sender.remoteHost : options.sender.remotePort) = args[++i];
        } else if (arg.starts_with("--") || haveFile) {
            return false;
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    return haveFile;
}

}  // namespace

int SendCommand(const Args& args) {
    SendOptions options;
    if (!ParseSendOptions(args, options)) {
        ReportError(kSendUsage);
        return kExitBadInput;
    }
    if (const int status = LoadSheetFile(options.file, options.rows))
        return status;
    if (const int status = CompileLoadedSheet())
        return status;
    // The sender waits in an event loop, which needs the application object.
    int argc = 1;
    char name[] = "vornletc";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const SendResult result = options.sender.SendListing();
    if (!result.Complete()) {
        ReportError(SendResultText(result));
        return kExitRefused;
    }
    return WriteStandardOutput(SendResultText(result) + '\n');
}

}  // namespace vornlet::cli
