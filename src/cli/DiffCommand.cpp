// vornletc diff: what a change of a ladder program does, output by output, exactly.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "device/DeviceModel.h"
#include "exchange/BehaviourDiff.h"
#include "proof/ScanModel.h"
#include "sheet/Errors.h"

namespace vornlet::cli {

namespace {

const char* const kDiffUsage =
    "usage: vornletc diff [--rows] OLD NEW [--observe DEVICE ...] [--max-scans N] "
    "[--max-seconds S]";

struct DiffOptions {
    bool rows = false;
    std::vector<std::string> files;
    std::vector<std::string> observed;
    proof::ProofBudget budget;
};

bool ParsePositive(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1;
}

bool ParseDiffOptions(const Args& args, DiffOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = i + 1 < args.size();
        int number = 0;
        if (arg == "--rows" && options.files.empty() && !options.rows) {
            options.rows = true;
        } else if (arg == "--observe" && valued) {
            std::string name = args[++i];
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            options.observed.push_back(name);
        } else if (arg == "--max-scans" && valued && ParsePositive(args[i + 1], number)) {
            options.budget.maxScans = number;
            ++i;
        } else if (arg == "--max-seconds" && valued && ParsePositive(args[i + 1], number)) {
            options.budget.maxSeconds = number;
            ++i;
        } else if (arg.starts_with("-") || options.files.size() == 2) {
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    return options.files.size() == 2;
}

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

int DiffCommand(const Args& args) {
    DiffOptions options;
    if (!ParseDiffOptions(args, options)) {
        ReportError(kDiffUsage);
        return kExitBadInput;
    }
    for (const std::string& name : options.observed) {
        if (const OperandParse parsed = ParseOperand(name); !parsed.operand) {
            ReportError("--observe " + name + ": " + parsed.reason);
            return kExitBadInput;
        }
    }
    const auto table = std::make_shared<ConditionTable>();
    ProgramBehaviour before;
    ProgramBehaviour after;
    const std::string& oldName = options.files[0];
    const std::string& newName = options.files[1];
    const int oldStatus = ReadFile(oldName, options.rows, table, before);
    if (oldStatus == kExitBadInput)
        return oldStatus;
    const int newStatus = ReadFile(newName, options.rows, table, after);
    if (oldStatus != kExitDone || newStatus != kExitDone)
        return std::max(oldStatus, newStatus);
    std::vector<OutputChange> changes;
    try {
        changes = CompareBehaviour(before, after, options.observed, options.budget);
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
