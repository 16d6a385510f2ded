// vornletc import: a PLCopen TC6 XML LD body as a ladder file, or the reason it does not fit.
#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/exchange/PlcopenImport.h"
#include "core/exchange/PlcopenVariables.h"
#include "core/io/FileSystem.h"
#include "core/sheet/LadderFile.h"

namespace vornlet::cli {

namespace {

// Beyond this a document is no ladder program.
constexpr size_t kMaxDocumentSize = size_t{256} << 20;

}  // namespace

int ImportCommand(const CommandLine& line) {
    const std::string& in = line.Operand(0);
    const std::string& out = line.Operand(1);
    PlcopenProgram program;
    try {
        program = ImportPlcopenProgram(
            ReadInputFile(in, kMaxDocumentSize, "too large for a ladder program"));
    } catch (const std::exception& e) {
        return ReportFailure(e, in);
    }
    // The names and documentation the project declares go beside the ladder file as its
    // device comments (a comment file left there from before is emptied; none is made for a
    // project without any).
    try {
        WriteLadderFile(out, program.rows);
        WriteDeviceCommentsFile(DeviceCommentsFileName(out),
                                DeviceCommentsOfNotes(program.devices));
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
    return kExitDone;
}

}  // namespace vornlet::cli
