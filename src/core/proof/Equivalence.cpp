// Most of two versions of a program is the same: before any search, the state variables of
// the old scan are paired with those of the new one (the same device, the same edge memory by
// its place among those of its device, the same timer where its one coil and set value agree),
// and the pairs whose next values are the same function, over paired variables only, are kept
// (a greatest fixed point). From the start, where both are zero, such pairs stay equal after
// every scan, so an output whose variables are all kept is proved without a search; the
// others are searched in both scans side by side, inputs shared and states apart.
#include "core/proof/Equivalence.h"

#include <chrono>
#include <map>
#include <set>
#include <tuple>

#include "core/proof/ScanModel.h"

namespace vornlet::proof {

namespace {

constexpr int kTBits = static_cast<int>(DeviceType::T) * kDeviceCount;

using Key = std::tuple<int, int, int>;

// An instruction with a memory of its own remembers its last result: an edge contact the
// device it reads, a pulse or counter coil its power.
bool Remembers(Code code) {
    return LayoutOf(code).c.field == CodeField::Memory;
}

bool IsEdgeContact(Code code) {
    const CodeSlot& a = LayoutOf(code).a;
    return Remembers(code) && a.field == CodeField::Bit && (a.access & kFieldRead) != 0;
}

// Each edge memory of the program by what it remembers (a contact's device, or the power of
// a pulse or counter coil) and its place among the memories that remember the same.
std::map<int, Key> MemoryKeys(const PlcProgram& program) {
    std::map<int, Key> keys;
    std::map<std::pair<int, int>, int> seen;
    for (const Instruction& in : program.code) {
        if (!Remembers(in.code) || keys.contains(in.c))
            continue;
        const std::pair<int, int> what{IsEdgeContact(in.code) ? -1 : static_cast<int>(in.code),
                                       in.a};
        keys.emplace(in.c, Key{3 + what.first, what.second, seen[what]++});  // after bits, words
    }
    return keys;
}

Key StateKey(const StateVariable& s, const std::map<int, Key>& memories) {
    switch (s.kind) {
        case StateVariable::Kind::Bit:
            return {0, s.index, 0};
        case StateVariable::Kind::WordBit:
            return {1, s.index, s.bit};
        case StateVariable::Kind::Memory:
            break;
    }
    const auto it = memories.find(s.index);
    return it == memories.end() ? Key{-1, s.index, 0} : it->second;  // a slot no edge uses
}

// The timers whose closing the two scans may share: one coil each, no reset, the same fixed
// set value. Their contacts agree as long as their coils did, whatever the scan time.
std::set<int> SharedTimers(const PlcProgram& a, const PlcProgram& b) {
    const auto coils = [](const PlcProgram& p) {
        std::map<int, std::vector<int>> presets;  // timer -> each coil's set value; -1: other
        for (const Instruction& in : p.code) {
            if (in.code == Code::OutTimer)
                presets[in.a].push_back(in.b >= kWordCount ? p.constants[in.b - kWordCount] : -1);
            if (in.code == Code::RstTimer)
                presets[in.a].push_back(-1);
        }
        return presets;
    };
    const auto ca = coils(a);
    const auto cb = coils(b);
    std::set<int> shared;
    for (const auto& [t, presets] : ca) {
        const auto it = cb.find(t);
        if (presets.size() == 1 && presets[0] >= 0 && it != cb.end() && it->second == presets)
            shared.insert(t);
    }
    return shared;
}

class Pairing {
public:
    Pairing(const ScanModel& a, const ScanModel& b) : a_(a), b_(b) {
        const std::map<int, Key> memA = MemoryKeys(a.Program());
        const std::map<int, Key> memB = MemoryKeys(b.Program());
        std::map<Key, size_t> ofB;
        for (size_t k = 0; k < b.State().size(); ++k)
            ofB.emplace(StateKey(b.State()[k], memB), k);
        rename_.reset(bdd_newpair(), bdd_freepair);
        for (size_t k = 0; k < a.State().size(); ++k) {
            const auto it = ofB.find(StateKey(a.State()[k], memA));
            if (it == ofB.end())
                continue;
            partner_.emplace(a.State()[k].variable, pairs_.size());
            pairs_.push_back({k, it->second});
            bdd_setpair(rename_.get(), b.State()[it->second].variable, a.State()[k].variable);
        }
        PairTimers();
        KeepSameFunctions();
    }

    // True when the device's variables in both scans are proved equal after every scan.
    bool Proved(int bitOrWordVariableA) const {
        const auto it = partner_.find(bitOrWordVariableA);
        return it != partner_.end() && kept_[it->second];
    }

private:
    struct Pair {
        size_t a;
        size_t b;
    };

    // A shared timer's free variables (when it closes, its value as read) are the same in
    // both scans: only as long as its coils agree, which its contact's pair stands for.
    void PairTimers() {
        const std::set<int> shared = SharedTimers(a_.Program(), b_.Program());
        const auto freeOf = [](const ScanModel& m) {
            std::map<int, std::vector<int>> v;  // timer -> its free variables, in order
            for (const FreeVariable& f : m.Free()) {
                if (f.kind == FreeVariable::Kind::TimerClosing ||
                    f.kind == FreeVariable::Kind::TimerValue)
                    v[f.device].push_back(f.variable);
            }
            return v;
        };
        const auto va = freeOf(a_);
        const auto vb = freeOf(b_);
        for (const int t : shared) {
            const auto a = va.find(t);
            const auto b = vb.find(t);
            if (a == va.end() || b == vb.end() || a->second.size() != b->second.size())
                continue;
            const bdd contact = a_.BitNow(kTBits + t);
            for (size_t k = 0; k < a->second.size(); ++k) {
                bdd_setpair(rename_.get(), b->second[k], a->second[k]);
                timerFree_[bdd_var(contact)].push_back(a->second[k]);
            }
        }
    }

    void KeepSameFunctions() {
        kept_.assign(pairs_.size(), false);
        std::map<int, std::vector<size_t>> readers;  // state variable of a -> pairs reading it
        for (size_t p = 0; p < pairs_.size(); ++p) {
            const bdd& nextA = a_.State()[pairs_[p].a].next;
            const bdd nextB = bdd_replace(b_.State()[pairs_[p].b].next, rename_.get());
            kept_[p] = nextA == nextB;
            if (kept_[p]) {
                for (bdd s = bdd_support(nextA); s != bddtrue; s = bdd_high(s))
                    readers[bdd_var(s)].push_back(p);
            }
        }
        std::vector<int> dropped;
        for (const StateVariable& v : a_.State()) {
            if (!Proved(v.variable))
                dropped.push_back(v.variable);
        }
        while (!dropped.empty()) {
            const int v = dropped.back();
            dropped.pop_back();
            if (const auto timer = timerFree_.find(v); timer != timerFree_.end())
                dropped.insert(dropped.end(), timer->second.begin(), timer->second.end());
            const auto it = readers.find(v);
            if (it == readers.end())
                continue;
            for (const size_t p : it->second) {
                if (!kept_[p])
                    continue;
                kept_[p] = false;
                dropped.push_back(a_.State()[pairs_[p].a].variable);
            }
        }
    }

    const ScanModel& a_;
    const ScanModel& b_;
    std::vector<Pair> pairs_;
    std::map<int, size_t> partner_;  // state variable of a -> pairs_
    std::vector<bool> kept_;
    std::shared_ptr<bddPair> rename_;
    // The contact's state variable of a shared timer -> the timer's free variables of a.
    std::map<int, std::vector<int>> timerFree_;
};

// The observed device's value in a model after the scan, as variables to compare.
std::vector<bdd> ObservedBits(const ScanModel& m, const ObservedDevice& d) {
    std::vector<bdd> bits;
    if (d.bit >= 0)
        bits.push_back(m.BitNow(d.bit));
    if (d.word >= 0) {
        for (const bdd& b : m.WordNow(d.word))
            bits.push_back(b);
    }
    return bits;
}

bdd Parts(const ScanModel& a, const ScanModel& b, const ObservedDevice& d) {
    const std::vector<bdd> was = ObservedBits(a, d);
    const std::vector<bdd> now = ObservedBits(b, d);
    bdd parts = bddfalse;
    for (size_t k = 0; k < was.size(); ++k)
        parts |= was[k] ^ now[k];
    return parts;
}

bool ProvedByPairs(const Pairing& pairing, const ScanModel& a, const ScanModel& b,
                   const ObservedDevice& d) {
    for (const bdd& v : ObservedBits(a, d)) {
        if (v == bddfalse || v == bddtrue)
            continue;  // a constant word bit: it must be so in the other scan too
        if (!pairing.Proved(bdd_var(v)))
            return false;
    }
    // Both sides must hold state where the other does.
    const std::vector<bdd> was = ObservedBits(a, d);
    const std::vector<bdd> now = ObservedBits(b, d);
    for (size_t k = 0; k < was.size(); ++k) {
        if ((was[k] == bddfalse || was[k] == bddtrue || now[k] == bddfalse || now[k] == bddtrue) &&
            was[k] != now[k])
            return false;
    }
    return true;
}

// Runs both programs on the steps under one scan time; the first scan after which the device
// differs, or false.
bool ReplayParting(const PlcProgram& before, const PlcProgram& after, const ObservedDevice& d,
                   Parting& parting) {
    PlcRuntime was(before, parting.scanMs);
    PlcRuntime now(after, parting.scanMs);
    auto next = parting.steps.begin();
    for (int scan = 0; scan < parting.scans; ++scan) {
        for (; next != parting.steps.end() && next->scan <= scan; ++next) {
            was.SetInput(next->input, next->on);
            now.SetInput(next->input, next->on);
        }
        was.Scan();
        now.Scan();
        const DeviceImage a = was.Image();
        const DeviceImage b = now.Image();
        const size_t bit = static_cast<size_t>(d.bit);
        const size_t word = static_cast<size_t>(d.word);
        parting.bitDiffers = d.bit >= 0 && a.bits[bit] != b.bits[bit];
        if (parting.bitDiffers || (d.word >= 0 && a.words[word] != b.words[word])) {
            parting.before = parting.bitDiffers ? a.bits[bit] : a.words[word];
            parting.after = parting.bitDiffers ? b.bits[bit] : b.words[word];
            parting.scans = scan + 1;
            std::erase_if(parting.steps, [&](const InputStep& s) { return s.scan > scan; });
            return true;
        }
    }
    return false;
}

OutputVerdict SearchParting(const ScanModel& a, const ScanModel& b, const ObservedDevice& d,
                            const ProofBudget& budget) {
    const SideBySide machine({&a, &b});
    const Search search = SearchBackwards(machine, Parts(a, b, d), budget);
    OutputVerdict result;
    result.verdict = search.verdict;
    result.reason = search.reason;
    if (search.verdict != Verdict::Fails)
        return result;
    Parting& parting = result.parting;
    const std::vector<InputStep> steps = WalkForward(machine, search.layers);
    const int scans = static_cast<int>(search.layers.size()) - 1;
    for (const int ms : ScanTimesToTry({&a.Program(), &b.Program()}, scans)) {
        parting = {steps, scans, ms};
        if (ReplayParting(a.Program(), b.Program(), d, parting))
            return result;
    }
    result.verdict = Verdict::Unknown;
    result.reason = "a way of " + std::to_string(scans) +
                    " scans parts them where timers close, or products and quotients come "
                    "out, as the model lets them, but the controller does not follow it under "
                    "any scan time tried";
    result.parting = {};
    return result;
}

}  // namespace

std::vector<OutputVerdict> CompareOutputs(const PlcProgram& before, const PlcProgram& after,
                                          const std::vector<ObservedDevice>& observed,
                                          const ProofBudget& budget) {
    std::set<int> bits;
    std::set<int> words;
    for (const ObservedDevice& d : observed) {
        if (d.bit >= 0)
            bits.insert(d.bit);
        if (d.word >= 0)
            words.insert(d.word);
    }
    ProofSpace space;
    const ScanModel a(space, before, bits, words);
    const ScanModel b(space, after, bits, words);
    const Pairing pairing(a, b);
    // The time budget is the whole comparison's: each search has what the others left.
    const auto start = std::chrono::steady_clock::now();
    std::vector<OutputVerdict> verdicts;
    for (const ObservedDevice& d : observed) {
        if (ProvedByPairs(pairing, a, b, d)) {
            verdicts.push_back({Verdict::Holds, {}, {}});
            continue;
        }
        ProofBudget left = budget;
        left.maxSeconds -=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (left.maxSeconds <= 0)
            verdicts.push_back(
                {Verdict::Unknown, "no time left of " + SecondsText(budget.maxSeconds) + " s", {}});
        else
            verdicts.push_back(SearchParting(a, b, d, left));
    }
    return verdicts;
}

}  // namespace vornlet::proof
