// vornletc diff: what a change of a ladder program does, output by output, exactly.
#include <algorithm>
#include <cctype>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "device/DeviceModel.h"
#include "exchange/BehaviourDiff.h"
#include "proof/ScanModel.h"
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
    } catch (const ProgramError& e) {
        // A listing the controller cannot run has no scans to compare.
        ReportError(name + ": " + e.what());
        return kExitRefused;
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
    std::vector<std::string> observed = line.Texts("--observe");
    for (std::string& name : observed) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const OperandParse parsed = ParseOperand(name); !parsed.operand) {
            ReportError("--observe " + name + ": " + parsed.reason);
            return kExitBadInput;
        }
    }
    proof::ProofBudget budget;
    budget.maxScans = static_cast<int>(line.Number("--max-scans", budget.maxScans));
    budget.maxSeconds = static_cast<double>(line.Number("--max-seconds", 60));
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
    std::vector<OutputChange> changes;
    try {
        changes = CompareBehaviour(before, after, observed, budget);
    } catch (const proof::ModelLimit& e) {
        ReportError(std::string("cannot compare the scans: ") + e.what());
        return kExitUnknown;
    } catch (const VornletError& e) {
        ReportError(e.what());
        return kExitBadInput;
    }
    std::string text;
    for (const OutputChange& change : changes)
        text += change.text;
    if (const int status = WriteStandardOutput(text))
        return status;
    switch (BehaviourVerdict(changes)) {
        case proof::Verdict::Fails:
            return kExitRefused;
        case proof::Verdict::Unknown:
            return kExitUnknown;
        case proof::Verdict::Holds:
            break;
    }
    return kExitDone;
}

}  // namespace vornlet::cli
