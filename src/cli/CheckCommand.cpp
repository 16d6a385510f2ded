// vornletc check: every rung of a ladder file compiled and checked against its diagram, one
// line per rung saying whether the pipeline's statements were kept, rewritten or refused.
#include <algorithm>

#include "cli/CliCommands.h"
#include "core/base/Errors.h"
#include "core/compiler/CheckedCompile.h"

namespace vornlet::cli {

namespace {

std::string Describe(const RungReport& report) {
    switch (report.outcome) {
        case RungOutcome::Kept:
            return "kept";
        case RungOutcome::Rewritten:
            return "rewritten";
        case RungOutcome::Refused:
            break;
    }
    const RungError& e = *report.error;
    std::string text = "refused: " + std::string(e.what());
    if (text.find(e.Reason()) == std::string::npos)
        text += "; " + e.Reason();
    return text;
}

}  // namespace

int CheckCommand(const CommandLine& line) {
    if (const int status = LoadSheetOperand(line))
        return status;
    std::vector<RungReport> reports;
    try {
        reports = CheckLadder();
    } catch (const std::exception& e) {
        return ReportFailure(e, line.Operand(0));
    }
    std::string text;
    // A damaged cell outweighs a refused rung.
    int status = kExitDone;
    for (const auto& report : reports) {
        text += "lines " + std::to_string(report.firstLine) + '-' +
                std::to_string(report.lastLine) + ' ' + Describe(report) + '\n';
        if (report.error)
            status = std::max<int>(status, ExitStatusOf(report.error->Which()));
    }
    if (const int written = WriteStandardOutput(text))
        return written;
    return status;
}

}  // namespace vornlet::cli
