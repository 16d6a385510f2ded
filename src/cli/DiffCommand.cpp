// vornletc diff: what a change of a ladder program does, output by output, exactly.
#include <algorithm>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "exchange/BehaviourDiff.h"
#include "sheet/Errors.h"

namespace vornlet::cli {

namespace {

// The behaviour of one file; 0 when read, else the exit status after the refusals are told.
int ReadFile(const std::string& name, bool plainRows, const std::shared_ptr<ConditionTable>& table,
             ProgramBehaviour& program) {
    if (const int status = LoadSheetFile(name, plainRows))
        return status;
    try {
        program = ReadProgramBehaviour(table);
    } catch (const VornletError& e) {
        ReportError(name + ": " + e.what());
        return kExitBadInput;
    }
    bool damaged = false;
    for (const RungReport& report : program.refused) {
        ReportError(name + ": lines " + std::to_string(report.firstLine) + "-" +
                    std::to_string(report.lastLine) + " refused: " + report.error->Reason());
        damaged = damaged || report.damaged;
    }
    return damaged ? kExitBadInput : program.refused.empty() ? kExitDone : kExitRefused;
}

}  // namespace

int DiffCommand(const CommandLine& line) {
    const bool plainRows = line.Has("--rows");
    const auto table = std::make_shared<ConditionTable>();
    ProgramBehaviour before;
    ProgramBehaviour after;
    const std::string& oldName = line.Operand(0);
    const std::string& newName = line.Operand(1);
    const int oldStatus = ReadFile(oldName, plainRows, table, before);
    if (oldStatus == kExitBadInput)
        return oldStatus;
    const int newStatus = ReadFile(newName, plainRows, table, after);
    if (oldStatus != kExitDone || newStatus != kExitDone)
        return std::max(oldStatus, newStatus);
    const std::vector<OutputChange> changes = CompareBehaviour(before, after, *table);
    std::string text;
    for (const OutputChange& change : changes)
        text += change.text + '\n';
    if (const int status = WriteStandardOutput(text))
        return status;
    return BehaviourDiffers(changes) ? kExitRefused : kExitDone;
}

}  // namespace vornlet::cli
