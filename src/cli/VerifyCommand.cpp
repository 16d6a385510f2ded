// vornletc verify: invariants of a program proved for every input sequence and scan time, or
// broken by an input script that the controller's runtime replays.
#include <charconv>
#include <iostream>
#include <sstream>

#include "CliCommands.h"
#include "ExitStatus.h"
#include "compiler/Listing.h"
#include "plc/PlcProgram.h"
#include "proof/Verification.h"

namespace vornlet::cli {

namespace {

const char* const kVerifyUsage =
    "usage: vornletc verify [--rows] FILE --invariant EXPR [--invariant EXPR ...] "
    "[--max-scans N] [--max-seconds S]";

struct VerifyOptions {
    bool rows = false;
    std::string file;
    std::vector<std::string> invariants;
    proof::ProofBudget budget;
};

bool ParsePositive(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1;
}

bool ParseVerifyOptions(const Args& args, VerifyOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool valued = i + 1 < args.size();
        int number = 0;
        if (arg == "--rows" && options.file.empty() && !options.rows) {
            options.rows = true;
        } else if (arg == "--invariant" && valued) {
            options.invariants.push_back(args[++i]);
        } else if (arg == "--max-scans" && valued && ParsePositive(args[i + 1], number)) {
            options.budget.maxScans = number;
            ++i;
        } else if (arg == "--max-seconds" && valued && ParsePositive(args[i + 1], number)) {
            options.budget.maxSeconds = number;
            ++i;
        } else if (arg.starts_with("-") || !options.file.empty()) {
            return false;
        } else {
            options.file = arg;
        }
    }
    return !options.file.empty() && !options.invariants.empty();
}

std::string Report(const proof::Invariant& invariant, const proof::VerifyResult& result) {
    std::ostringstream out;
    out << invariant.Text() << ": ";
    switch (result.verdict) {
        case proof::Verdict::Holds:
            out << "holds\n";
            break;
        case proof::Verdict::Unknown:
            out << "unknown: " << result.reason << '\n';
            break;
        case proof::Verdict::Fails: {
            const proof::Counterexample& c = result.counterexample;
            if (c.scans == 0)
                out << "fails at the start\n";
            else
                out << "fails after scan " << c.scans - 1 << '\n';
            out << proof::ScriptText(c.steps) << "scan-ms " << c.scanMs << '\n';
            break;
        }
    }
    return out.str();
}

}  // namespace

int VerifyCommand(const Args& args) {
    VerifyOptions options;
    if (!ParseVerifyOptions(args, options)) {
        ReportError(kVerifyUsage);
        return kExitBadInput;
    }
    std::vector<proof::Invariant> invariants;
    for (const std::string& text : options.invariants) {
        try {
            invariants.push_back(proof::Invariant::Parse(text));
        } catch (const proof::InvariantError& e) {
            ReportError("invariant \"" + text + "\", " + e.what());
            return kExitBadInput;
        }
    }
    if (const int status = LoadSheetFile(options.file, options.rows))
        return status;
    Listing listing;
    if (const int status = CompileLoadedSheet(&listing))
        return status;
    const PlcProgram program = LoadProgram(ListingTextLines(listing));
    bool failed = false;
    bool unknown = false;
    std::string text;
    for (const proof::Invariant& invariant : invariants) {
        const proof::VerifyResult result =
            proof::VerifyInvariant(program, invariant, options.budget);
        failed |= result.verdict == proof::Verdict::Fails;
        unknown |= result.verdict == proof::Verdict::Unknown;
        text += Report(invariant, result);
    }
    if (const int status = WriteStandardOutput(text))
        return status;
    return failed ? kExitRefused : unknown ? kExitUnknown : kExitDone;
}

}  // namespace vornlet::cli
