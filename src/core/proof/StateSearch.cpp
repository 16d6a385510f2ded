// The search runs backwards from the bad states, one scan per step (layer k: the states from
// which k scans can reach them, no fewer), until it reaches the start or finds nothing new.
// A way is then walked forwards from the start through the layers, one input assignment per
// scan.
#include "core/proof/StateSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace vornlet::proof {

namespace {

constexpr int kTimerUnitMs = 100;
constexpr int kLongestScanMs = 32767 * kTimerUnitMs + (kTimerUnitMs - 1);
constexpr size_t kMostScanTimesTried = 4000;

using Clock = std::chrono::steady_clock;

// One input assignment per scan, in the order of the scans.
using InputTrace = std::vector<std::set<int>>;

// Built from the last variable up, each conjunction adds one node above the others: in any
// other order a cube of n variables costs n * n.
bdd Assignment(std::vector<std::pair<int, bool>> values) {
    std::sort(values.begin(), values.end(), std::greater<>());
    bdd cube = bddtrue;
    for (const auto& [variable, on] : values)
        cube &= on ? bdd_ithvar(variable) : bdd_nithvar(variable);
    return cube;
}

// The value of f where every variable has the value in values (by variable number): one path
// down, where a restriction would first read the whole assignment.
bool Evaluate(bdd f, const std::vector<char>& values) {
    while (f != bddtrue && f != bddfalse)
        f = values[static_cast<size_t>(bdd_var(f))] != 0 ? bdd_high(f) : bdd_low(f);
    return f == bddtrue;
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

}  // namespace

std::string SecondsText(double seconds) {
    if (seconds == std::floor(seconds))
        return std::to_string(static_cast<long long>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

SideBySide::SideBySide(std::vector<const ScanModel*> models) : models_(std::move(models)) {
    std::set<int> seen;
    std::vector<std::pair<int, bool>> zero;
    std::vector<std::pair<int, bool>> free;
    for (const ScanModel* model : models_) {
        for (const StateVariable& s : model->State()) {
            state_.push_back(&s);
            zero.emplace_back(s.variable, false);
        }
        for (const FreeVariable& f : model->Free()) {
            if (seen.insert(f.variable).second) {
                free_.push_back(f);
                free.emplace_back(f.variable, true);
            }
        }
    }
    start_ = Assignment(std::move(zero));
    freeCube_ = Assignment(std::move(free));
}

bdd SideBySide::AfterScan(const bdd& f) const {
    // Each model's next-state functions name only its own state, so one after the other
    // replaces every state variable once.
    bdd after = f;
    for (const ScanModel* model : models_)
        after = model->AfterScan(after);
    return after;
}

Search SearchBackwards(const SideBySide& machine, const bdd& bad, const ProofBudget& budget) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(budget.maxSeconds));
    const bdd start = machine.StartState();
    const bdd free = machine.FreeCube();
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
        const bdd before = bdd_exist(machine.AfterScan(search.layers.back()), free) & !reached;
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
            search.reason = "no proof within " + SecondsText(budget.maxSeconds) + " s (" +
                            std::to_string(step) + " scans searched)";
            return search;
        }
    }
}

std::vector<InputStep> WalkForward(const SideBySide& machine, const std::vector<bdd>& layers) {
    std::vector<std::pair<int, bool>> state;
    for (const StateVariable* s : machine.State())
        state.emplace_back(s->variable, false);
    const bdd freeCube = machine.FreeCube();
    InputTrace trace;
    for (size_t j = layers.size() - 1; j-- > 0;) {
        const bdd here = Assignment(state);
        const bdd choices = bdd_restrict(machine.AfterScan(layers[j]), here);
        const bdd chosen = bdd_satoneset(choices, freeCube, bddfalse);
        std::set<int> inputs;
        std::vector<std::pair<int, bool>> free;
        for (const FreeVariable& f : machine.Free()) {
            const bool on = (chosen & bdd_ithvar(f.variable)) != bddfalse;
            free.emplace_back(f.variable, on);
            if (f.kind == FreeVariable::Kind::Input && on)
                inputs.insert(f.device);
        }
        std::vector<char> values(static_cast<size_t>(bdd_varnum()), 0);
        for (const auto& [variable, on] : state)
            values[static_cast<size_t>(variable)] = on ? 1 : 0;
        for (const auto& [variable, on] : free)
            values[static_cast<size_t>(variable)] = on ? 1 : 0;
        for (size_t k = 0; k < state.size(); ++k)
            state[k].second = Evaluate(machine.State()[k]->next, values);
        trace.push_back(std::move(inputs));
    }
    return StepsOf(trace);
}

std::vector<int> ScanTimesToTry(const std::vector<const PlcProgram*>& programs, int scans) {
    std::vector<int> times = {PlcRuntime::kDefaultScanMs};
    std::set<int> seen(times.begin(), times.end());
    const auto add = [&](long long ms) {
        if (ms >= 1 && ms <= kLongestScanMs && seen.insert(static_cast<int>(ms)).second)
            times.push_back(static_cast<int>(ms));
    };
    for (const PlcProgram* program : programs) {
        for (const Instruction& in : program->code) {
            if (in.code != Code::OutTimer || in.b < kWordCount)
                continue;
            const long long ms =
                static_cast<long long>(program->constants[in.b - kWordCount]) * kTimerUnitMs;
            for (int n = 1; n <= std::max(1, scans) && times.size() < kMostScanTimesTried; ++n) {
                add((ms + n - 1) / n);
                add((ms - 1) / n);
            }
        }
    }
    add(1);
    add(kLongestScanMs);
    return times;
}

}  // namespace vornlet::proof
