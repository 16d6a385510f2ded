// vornletc verify: invariants of a program proved for every input sequence and scan time, or
// broken by an input script that the controller's runtime replays.
#include <iostream>
#include <sstream>

#include "cli/CliCommands.h"
#include "cli/ExitStatus.h"
#include "core/compiler/Listing.h"
#include "core/plc/PlcProgram.h"
#include "core/proof/Verification.h"

namespace vornlet::cli {

namespace {

// Builds one invariant's whole paragraph as text rather than printing it, so the caller can gather
// the paragraphs and write them together.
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
            // The text numbers scans from 0 while c.scans counts them, so a count of 3 is told as
            // "fails after scan 2". A count of 0 has no last scan to name and gets its own
            // wording.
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

int VerifyCommand(const CommandLine& line) {
    const std::vector<std::string> texts = line.Texts("--invariant");
    if (texts.empty())
        return line.WrongUsage("no --invariant given");
    proof::ProofBudget budget;
    budget.maxScans = static_cast<int>(line.Number("--max-scans", budget.maxScans));
    budget.maxSeconds = static_cast<double>(line.Number("--max-seconds", 60));
    std::vector<proof::Invariant> invariants;
    // Every invariant is parsed before the sheet is loaded, so the first malformed one ends the
    // command before any compiling or proving starts.
    for (const std::string& text : texts) {
        try {
            invariants.push_back(proof::Invariant::Parse(text));
        } catch (const proof::InvariantError& e) {
            ReportError("invariant \"" + text + "\", " + e.what());
            return ExitStatusOf(e);
        }
    }
    if (const int status = LoadSheetFile(line.Operand(0), line.Has("--rows")))
        return status;
    Listing listing;
    if (const int status = CompileLoadedSheet(&listing))
        return status;
    // Stands outside any try: an exception from here or from the proofs below leaves this function
    // and is reported by main, with no verdict printed, since text is written only after the loop.
    const PlcProgram program = LoadProgram(ListingTextLines(listing));
    bool failed = false;
    bool unknown = false;
    std::string text;
    for (const proof::Invariant& invariant : invariants) {
        const proof::VerifyResult result = proof::VerifyInvariant(program, invariant, budget);
        failed |= result.verdict == proof::Verdict::Fails;
        unknown |= result.verdict == proof::Verdict::Unknown;
        text += Report(invariant, result);
    }
    if (const int status = WriteStandardOutput(text))
        return status;
    // A broken invariant outranks an undecided one: one Fails and one Unknown together give
    // kExitRefused. A failed write has already returned its own status above, whatever the
    // verdicts were.
    return failed ? kExitRefused : unknown ? kExitUnknown : kExitDone;
}

}  // namespace vornlet::cli
