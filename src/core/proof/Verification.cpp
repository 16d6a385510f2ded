// The search runs backwards from the states that break the invariant, one scan per step
// (layer k: the states from which k scans can break it, no fewer), until it reaches the start
// or finds nothing new. A counterexample is then walked forwards from the start through the
// layers, one input assignment per scan, and replayed on PlcRuntime; timers, which the model
// lets close at any time, are replayed under each scan time that could close them as found.
#include "proof/Verification.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "proof/ScanModel.h"

namespace vornlet::proof {

namespace {

constexpr int kTimerUnitMs = 100;
constexpr int kLongestScanMs = 32767 * kTimerUnitMs + (kTimerUnitMs - 1);
constexpr size_t kMostScanTimesTried = 4000;

using Clock = std::chrono::steady_clock;

// One input assignment per scan, in the order of the scans.
using InputTrace = std::vector<std::set<int>>;

bdd Assignment(const std::vector<std::pair<int, bool>>& values) {
    bdd cube = bddtrue;
    for (const auto& [variable, on] : values)
        cube &= on ? bdd_ithvar(variable) : bdd_nithvar(variable);
    return cube;
}

// Walks from the start through layers[k-1] ... layers[0], choosing at each scan inputs that
// keep the walk on the shortest way.
InputTrace WalkForward(const ScanModel& model, const std::vector<bdd>& layers) {
    std::vector<std::pair<int, bool>> state;
    for (const StateVariable& s : model.State())
        state.emplace_back(s.variable, false);
    InputTrace trace;
    for (size_t j = layers.size() - 1; j-- > 0;) {
        const bdd here = Assignment(state);
        const bdd choices = bdd_restrict(model.AfterScan(layers[j]), here);
        const bdd chosen = bdd_satoneset(choices, model.FreeCube(), bddfalse);
        std::set<int> inputs;
        std::vector<std::pair<int, bool>> free;
        for (const FreeVariable& f : model.Free()) {
            const bool on = (chosen & bdd_ithvar(f.variable)) != bddfalse;
            free.emplace_back(f.variable, on);
            if (f.kind == FreeVariable::Kind::Input && on)
                inputs.insert(f.device);
        }
        const bdd all = here & Assignment(free);
        for (size_t k = 0; k < state.size(); ++k)
            state[k].second = bdd_restrict(model.State()[k].next, all) == bddtrue;
        trace.push_back(std::move(inputs));
    }
    return trace;
}

std::vector<InputStep> StepsOf(const InputTrace& trace) {
    std::vector<InputStep> steps;
    std::set<int> before;
    for (size_t scan = 0; scan < trace.size(); ++scan) {
        std::set<int> changed;
        std::set_symmetric_difference(before.begin(), before.end(), trace[scan].begin(),
                                      trace[scan].end(), std::inserter(changed, changed.end()));
        for (const int x : changed)
            steps.push_back({static_cast<int>(scan), x, trace[scan].count(x) != 0});
        before = trace[scan];
    }
    return steps;
}

// The default first, then every time just at and just below a threshold at which a timer of
// a fixed set value closes after one to scans scans.
std::vector<int> ScanTimesToTry(const PlcProgram& program, int scans) {
    std::vector<int> times = {PlcRuntime::kDefaultScanMs};
    std::set<int> seen(times.begin(), times.end());
    const auto add = [&](long long ms) {
        if (ms >= 1 && ms <= kLongestScanMs && seen.insert(static_cast<int>(ms)).second)
            times.push_back(static_cast<int>(ms));
    };
    for (const Instruction& in : program.code) {
        if (in.code != Code::OutTimer || in.b < kWordCount)
            continue;
        const long long ms =
            static_cast<long long>(program.constants[in.b - kWordCount]) * kTimerUnitMs;
        for (int n = 1; n <= std::max(1, scans) && times.size() < kMostScanTimesTried; ++n) {
            add((ms + n - 1) / n);
            add((ms - 1) / n);
        }
    }
    add(1);
    add(kLongestScanMs);
    return times;
}

struct Search {
    Verdict verdict = Verdict::Unknown;
    std::string reason;
    std::vector<bdd> layers;
};

Search SearchBackwards(const ScanModel& model, const bdd& bad, const ProofBudget& budget) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(budget.maxSeconds));
    const bdd start = model.StartState();
    const bdd free = model.FreeCube();
    Search search;
    search.layers.push_back(bad);
    if ((bad & start) != bddfalse) {
        search.verdict = Verdict::Fails;
        return search;
    }
    bdd reached = bad;
    for (int step = 1;; ++step) {
        if (step > budget.maxScans) {
            search.reason = "no proof within " + std::to_string(budget.maxScans) + " scans";
            return search;
        }
        const bdd before = bdd_exist(model.AfterScan(search.layers.back()), free) & !reached;
        if (before == bddfalse) {
            search.verdict = Verdict::Holds;
            return search;
        }
        search.layers.push_back(before);
        if ((before & start) != bddfalse) {
            search.verdict = Verdict::Fails;
            return search;
        }
        reached |= before;
        if (bdd_getnodenum() > budget.maxNodes) {
            search.reason = "the decision diagrams outgrew " + std::to_string(budget.maxNodes) +
                            " nodes after " + std::to_string(step) + " scans";
            return search;
        }
        if (Clock::now() > deadline) {
            search.reason = "no proof within " + std::to_string(budget.maxSeconds) + " s (" +
                            std::to_string(step) + " scans searched)";
            return search;
        }
    }
}

}  // namespace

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
    const Search search = SearchBackwards(model, !invariant.Diagram(model), budget);
    VerifyResult result;
    result.verdict = search.verdict;
    result.reason = search.reason;
    if (search.verdict != Verdict::Fails)
        return result;
    Counterexample& found = result.counterexample;
    found.scans = static_cast<int>(search.layers.size()) - 1;
    found.steps = StepsOf(WalkForward(model, search.layers));
    for (const int ms : ScanTimesToTry(program, found.scans)) {
        found.scanMs = ms;
        const int broken = FirstBrokenScan(program, invariant, found);
        if (broken >= 0) {
            found.scans = broken;
            std::erase_if(found.steps, [broken](const InputStep& s) { return s.scan >= broken; });
            return result;
        }
    }
    result.verdict = Verdict::Unknown;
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
