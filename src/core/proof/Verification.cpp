// The bad states are those that break the invariant; the counterexample the search walks is
// replayed on PlcRuntime, and timers, which the model lets close at any time, under each scan
// time that could close them as found.
#include "core/proof/Verification.h"

#include <algorithm>
#include <set>

#include "core/proof/ScanModel.h"

namespace vornlet::proof {

// One cursor runs over the steps while the scans count up, so the steps must be sorted by scan.
// Each pass sets the inputs due, runs one scan and then tests the image. A break seen after the
// pass with scan 2 returns 3, the number of scans run so far.
int FirstBrokenScan(const PlcProgram& program, const Invariant& invariant,
                    const Counterexample& counterexample) {
    PlcRuntime runtime(program, counterexample.scanMs);
    if (!invariant.HoldsIn(runtime.Image()))
        return 0;
    auto next = counterexample.steps.begin();
    for (int scan = 0; scan < counterexample.scans; ++scan) {
        for (; next != counterexample.steps.end() && next->scan <= scan; ++next)
            runtime.SetInput(next->input, next->on);
        runtime.Scan();
        if (!invariant.HoldsIn(runtime.Image()))
            return scan + 1;
    }
    return -1;
}

VerifyResult VerifyInvariant(const PlcProgram& program, const Invariant& invariant,
                             const ProofBudget& budget) {
    std::set<int> bits;
    std::set<int> words;
    invariant.Devices(bits, words);
    ProofSpace space;
    const ScanModel model(space, program, bits, words);
    const SideBySide machine({&model});
    // The search starts from the negated invariant, the set of states in which it does not hold.
    const Search search = SearchBackwards(machine, !invariant.Diagram(model), budget);
    VerifyResult result;
    result.verdict = search.verdict;
    result.reason = search.reason;
    if (search.verdict != Verdict::Fails)
        return result;
    Counterexample& found = result.counterexample;
    // The layers are states and the scans lie between them, so 4 layers make a way of 3 scans.
    found.scans = static_cast<int>(search.layers.size()) - 1;
    found.steps = WalkForward(machine, search.layers);
    for (const int ms : ScanTimesToTry({&program}, found.scans)) {
        found.scanMs = ms;
        const int broken = FirstBrokenScan(program, invariant, found);
        if (broken >= 0) {
            found.scans = broken;
            // The replay may break the invariant earlier than the model said. With broken at 2,
            // the steps of scans 0 and 1 stay and later ones go; with 0 none is left.
            std::erase_if(found.steps, [broken](const InputStep& s) { return s.scan >= broken; });
            return result;
        }
    }
    result.verdict = Verdict::Unknown;
    // The text reads found.scans, and found refers to the counterexample inside result, so it must
    // be built before that is reset below.
    result.reason = model.IsAbstraction()
                        ? "a way of " + std::to_string(found.scans) +
                              " scans breaks it where timers close, or products and quotients "
                              "come out, as the model lets them, but the controller does not "
                              "follow it under any scan time tried"
                        : "the counterexample found does not replay on the controller";
    result.counterexample = {};
    return result;
}

std::string ScriptText(const std::vector<InputStep>& steps) {
    std::string text;
    for (const InputStep& s : steps)
        text += std::to_string(s.scan) + ' ' + OperandText({DeviceType::X, s.input}) + ' ' +
                (s.on ? "1" : "0") + '\n';
    return text;
}

}  // namespace vornlet::proof
