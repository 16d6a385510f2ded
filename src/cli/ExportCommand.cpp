// vornletc export: a ladder file as a PLCopen TC6 XML project, or its compiled listing as an
// IEC instruction list, for other IEC 61131-3 tools.
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/compiler/CheckedCompile.h"
#include "core/exchange/IecDevices.h"
#include "core/exchange/InstructionList.h"
#include "core/exchange/PlcopenExport.h"
#include "core/exchange/PlcopenVariables.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet::cli {

namespace {

// Now in UTC, or the time SOURCE_DATE_EPOCH names, for files that must come out the same.
std::string CreationDateTime() {
    std::time_t now = std::time(nullptr);
    // With 86400 the result is 1970-01-02T00:00:00 on every run and in every time zone, since
    // gmtime_r pays no heed to the local one.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    gmtime_r(&now, &utc);
    // A four-digit year makes 19 characters and a terminating zero, which fit in the 32 bytes.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

}  // namespace

int ExportCommand(const CommandLine& line) {
    const std::string& file = line.Operand(0);
    const std::string& out = line.Operand(1);
    if (const int status = LoadSheetFile(file, line.Has("--rows")))
        return status;
    const std::string program = IecIdentifier(std::filesystem::path(file).stem().string());
    std::string document;
    try {
        if (line.Has("--il")) {
            const auto scanMs =
                static_cast<int>(line.Number("--scan-ms", PlcRuntime::kDefaultScanMs));
            document = InstructionListText(CompileListing().statements, program, scanMs);
        } else {
            document = ExportPlcopen({program, CreationDateTime()},
                                     NotesOfDeviceComments(LoadedDeviceComments()));
        }
    } catch (const std::exception& e) {
        // As compile reports it: the message, then a refused rung's lines and the reason.
        const std::string lines = RefusedRungLines(e);
        if (lines.empty())
            return ReportFailure(e, file);
        ReportError(file + ": " + ProblemOf(e).text + '\n' + lines);
        return ExitStatusOf(e);
    }
    try {
        ReplaceFileAtomically(out, document);
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
    return kExitDone;
}

}  // namespace vornlet::cli
