// vornletc diff: what a change of a ladder program does, output by output, exactly.
#include <algorithm>
#include <cctype>

#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/device/DeviceModel.h"
#include "core/exchange/BehaviourDiff.h"
#include "core/proof/ScanModel.h"

namespace vornlet::cli {

namespace {

// The behaviour of one file; 0 when read, else the exit status after the refusals are told.
int ReadFile(const std::string& name, bool plainRows, const std::shared_ptr<ConditionTable>& table,
             ProgramBehaviour& program) {
    if (const int status = LoadSheetFile(name, plainRows))
        return status;
    // Works on the sheet just loaded, so it must run before the next LoadSheetFile starts the
    // modules afresh.
    try {
        program = ReadProgramBehaviour(table);
    } catch (const std::exception& e) {
        // A listing the controller cannot run has no scans to compare: refused.
        return ReportFailure(e, name);
    }
    // A damaged cell outweighs a refused rung.
    int status = kExitDone;
    for (const RungReport& report : program.refused) {
        ReportError(name + ": lines " + std::to_string(report.firstLine) + "-" +
                    std::to_string(report.lastLine) + " refused: " + report.error->Reason());
        // The highest status wins: one damaged cell (2) among refused rungs (1) gives 2.
        status = std::max<int>(status, ExitStatusOf(report.error->Which()));
    }
    return status;
}

}  // namespace

int DiffCommand(const CommandLine& line) {
    std::vector<std::string> observed = line.Texts("--observe");
    for (std::string& name : observed) {
        // Device names may be typed in lower case: "y000" becomes "Y000" before it is parsed. The
        // cast to unsigned char is needed because toupper is undefined for negative values.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const OperandParse parsed = ParseOperand(name); !parsed.operand) {
            ReportError("--observe " + name + ": " + parsed.reason);
            return ExitStatusOf(Failure::Usage);
        }
    }
    proof::ProofBudget budget;
    budget.maxScans = static_cast<int>(line.Number("--max-scans", budget.maxScans));
    budget.maxSeconds = static_cast<double>(line.Number("--max-seconds", 60));
    const bool plainRows = line.Has("--rows");
    // One table serves both programs, so that their conditions are held in the same place when
    // they are compared.
    const auto table = std::make_shared<ConditionTable>();
    ProgramBehaviour before;
    ProgramBehaviour after;
    const std::string& oldName = line.Operand(0);
    const std::string& newName = line.Operand(1);
    const int oldStatus = ReadFile(oldName, plainRows, table, before);
    // Only unreadable input ends the command here. If OLD merely has refused rungs, NEW is still
    // read, so that one run reports the refusals of both files.
    if (oldStatus == kExitBadInput)
        return oldStatus;
    const int newStatus = ReadFile(newName, plainRows, table, after);
    if (oldStatus != kExitDone || newStatus != kExitDone)
        return std::max(oldStatus, newStatus);
    std::vector<OutputChange> changes;
    try {
        // A comparison too big for the model is told apart from other errors by the words put in
        // front of it.
        changes = CompareBehaviour(before, after, observed, budget);
    } catch (const proof::ModelLimit& e) {
        return ReportFailure(e, "cannot compare the scans");
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
    std::string text;
    for (const OutputChange& change : changes)
        text += change.text;
    // A failed write outranks the verdict, since a status of 0 or 1 would vouch for a report
    // nobody received.
    if (const int status = WriteStandardOutput(text))
        return status;
    // A difference in behaviour ends with 1, an undecided comparison with 3; moved or unchanged
    // outputs alone give 0.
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
