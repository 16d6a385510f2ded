// vornletc send: compiles a ladder file (or a plain rows file) and sends its listing over TCP
// exactly as the STL view's Send button does.
#include <QCoreApplication>
#include <iostream>

#include "cli/CliCommands.h"
#include "compiler/Compiler.h"
#include "sheet/Errors.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"
#include "sheet/LadderSheet.h"
#include "transfer/ListingSender.h"

namespace vornlet::cli {

namespace {

constexpr int kRefused = 1;
constexpr int kBadInput = 2;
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

// The rows of the sheet the file holds; no value (and the reason reported) when it cannot.
std::optional<std::vector<std::string>> ReadSheetRows(const SendOptions& options) {
    const std::string& name = options.file;
    try {
        const std::optional<std::string> text =
            options.rows ? ReadWholeFile(name, MaxLadderTextSize) : ReadLadderFileText(name);
        if (!text) {
            ReportError(name + ": no such file");
            return std::nullopt;
        }
        if (text->size() > MaxLadderTextSize) {
            ReportError(name + ": too large for a ladder file");
            return std::nullopt;
        }
        return SplitLines(*text);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace

int SendCommand(const Args& args) {
    SendOptions options;
    if (!ParseSendOptions(args, options)) {
        ReportError(kSendUsage);
        return kBadInput;
    }
    std::optional<std::vector<std::string>> rows = ReadSheetRows(options);
    if (!rows)
        return kBadInput;
    StartSheetModule();
    StartCompilerModule();
    LadderSheet = std::move(*rows);
    LineCount = static_cast<int>(LadderSheet.size());
    try {
        CompileLadder();
    } catch (const VornletError& e) {
        ReportError(e.what());
        return kRefused;
    }
    // The sender waits in an event loop, which needs the application object.
    int argc = 1;
    char name[] = "vornletc";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const SendResult result = options.sender.SendListing();
    if (!result.Complete()) {
        ReportError(SendResultText(result));
        return kRefused;
    }
    std::cout << SendResultText(result) << '\n';
    return 0;
}

}  // namespace vornlet::cli
