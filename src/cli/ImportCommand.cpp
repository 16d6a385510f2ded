// vornletc import: a PLCopen TC6 XML LD body as a ladder file, or the reason it does not fit.
#include "CliCommands.h"
#include "ExitStatus.h"
#include "exchange/PlcopenImport.h"
#include "sheet/FileSystem.h"
#include "sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

const char* const kImportUsage = "usage: vornletc import --plcopen IN.xml OUT";

// Beyond this a document is no ladder program.
constexpr size_t kMaxDocumentSize = size_t{256} << 20;

}  // namespace

int ImportCommand(const Args& args) {
    if (args.size() != 3 || args[0] != "--plcopen") {
        ReportError(kImportUsage);
        return kExitBadInput;
    }
    const std::string& in = args[1];
    const std::string& out = args[2];
    std::vector<std::string> rows;
    try {
        const auto document = ReadWholeFile(in, kMaxDocumentSize);
        if (!document) {
            ReportError(in + ": no such file");
            return kExitBadInput;
        }
        if (document->size() > kMaxDocumentSize) {
            ReportError(in + ": too large for a ladder program");
            return kExitBadInput;
        }
        rows = ImportPlcopen(*document);
    } catch (const PlcopenRefusal& e) {
        ReportError(in + ": " + e.what());
        return kExitRefused;
    } catch (const VornletError& e) {
        ReportError(in + ": " + e.what());
        return kExitBadInput;
    }
    try {
        WriteLadderFile(out, rows);
    } catch (const VornletError& e) {
        ReportError(e.what());
        return kExitBadInput;
    }
    return kExitDone;
}

}  // namespace vornlet::cli
