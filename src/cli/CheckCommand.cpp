// vornletc check: every rung of a ladder file compiled and checked against its diagram, one
// line per rung saying whether the pipeline's statements were kept, rewritten or refused.
#include "CliCommands.h"
#include "compiler/CheckedCompile.h"
#include "sheet/Errors.h"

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
    } catch (const VornletError& e) {
        ReportError(line.Operand(0) + ": " + e.what());
        return kExitBadInput;
    }
    std::string text;
    bool refused = false;
    bool damaged = false;
    for (const auto& report : reports) {
        text += "lines " + std::to_string(report.firstLine) + '-' +
                std::to_string(report.lastLine) + ' ' + Describe(report) + '\n';
        refused = refused || report.outcome == RungOutcome::Refused;
        damaged = damaged || report.damaged;
    }
    if (const int status = WriteStandardOutput(text))
        return status;
    return damaged ? kExitBadInput : refused ? kExitRefused : kExitDone;
}

}  // namespace vornlet::cli
