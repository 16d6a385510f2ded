// Whether an output behaves the same is decided on the two compiled scans (proof/
// Equivalence). Where it does, the rungs that drive it tell "unchanged" from "moved": rungs are
// matched in order by their logic (a longest common subsequence), and an output whose rungs
// are matched, or stand at the same places among the rungs, is unchanged.
#include "core/exchange/BehaviourDiff.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "core/base/Errors.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungNetwork.h"
#include "core/device/DeviceModel.h"
#include "core/device/InstructionSet.h"
#include "core/proof/Equivalence.h"
#include "core/proof/Verification.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

std::string LinesText(const RungBehaviour& rung) {
    return "lines " + std::to_string(rung.firstLine) + "-" + std::to_string(rung.lastLine);
}

using Signature = std::vector<std::pair<std::string, int>>;

// Two rungs are equal here when they have the same output lines in the same order with the same
// diagram roots. Comparing roots as integers works because BuDDy keeps one node per function,
// provided both programs number their conditions in one table.
Signature SignatureOf(const RungBehaviour& rung) {
    Signature signature;
    for (size_t i = 0; i < rung.outputs.size(); ++i)
        signature.emplace_back(rung.outputs[i], rung.meaning->OutputDiagram(i));
    return signature;
}

// Beyond this many cells of the comparison table, rungs between the common head and tail are
// taken as not matched, which reports a move as a change of the two places.
constexpr size_t kMaxMatchCells = size_t{16} << 20;

// For each rung of after, the rung of before it is matched with in order; -1 for none.
std::vector<int> MatchRungs(const ProgramBehaviour& before, const ProgramBehaviour& after) {
    // One map serves both programs, so equal signatures get equal numbers across them. Signatures
    // A, B, A are numbered 0, 1, 0; emplace returns the existing entry when the signature is
    // already known.
    std::map<Signature, int> ids;
    const auto idsOf = [&ids](const ProgramBehaviour& program) {
        std::vector<int> seq;
        for (const auto& rung : program.rungs)
            seq.push_back(
                ids.emplace(SignatureOf(rung), static_cast<int>(ids.size())).first->second);
        return seq;
    };
    const std::vector<int> a = idsOf(before);
    const std::vector<int> b = idsOf(after);
    std::vector<int> match(b.size(), -1);
    size_t head = 0;
    // Rungs equal at the start and at the end are matched directly, which keeps the quadratic
    // table down to the part that was edited.
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        match[head] = static_cast<int>(head);
        ++head;
    }
    size_t tail = 0;
    // Subtracting head keeps the tail from claiming a rung that the head has already matched.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        match[b.size() - 1 - tail] = static_cast<int>(a.size() - 1 - tail);
        ++tail;
    }
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    // The table has an extra row and column for the empty remainders. Middles of 4095 rungs each
    // give 4096 * 4096 cells, exactly the limit, and are still compared.
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMaxMatchCells)
        return match;
    // lcs[i][j]: the longest common subsequence of a's middle from i and b's middle from j.
    std::vector<int> lcs((n + 1) * (m + 1), 0);
    const auto at = [&](size_t i, size_t j) -> int& { return lcs[i * (m + 1) + j]; };
    // Filled from the end backwards, since each cell reads its neighbours below and to the right;
    // the extra row and column stay 0.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1
                                                  : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    // Walks forward along a longest subsequence. With old rungs A B and new rungs B A, the first
    // pair differs and both neighbours hold 1, so the old side advances; B then matches old rung 1
    // and the new A keeps -1.
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (a[head + i] == b[head + j]) {
            match[head + j] = static_cast<int>(head + i);
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

// The device an output instruction line writes: its first operand in a role that writes
// ("SET M001" M001, "MOV D000 D001" D001, "ROR D000 K1" D000), else its last word.
std::string WrittenDevice(const std::string& line) {
    std::vector<std::string> words;
    SplitText(line, ' ', words);
    std::erase(words, "");
    if (words.size() < 2)
        return line;
    const std::span<const OperandRole> roles = OperandRolesOf(words[0]);
    for (size_t k = 0; k < roles.size() && k + 1 < words.size(); ++k) {
        if (RoleWrites(roles[k]))
            return words[k + 1];
    }
    return words.back();
}

// The rungs (indexes into ProgramBehaviour::rungs) that drive each device, in rung order;
// order receives the devices as they are first driven.
using Drivers = std::map<std::string, std::vector<int>>;

Drivers DriversOf(const ProgramBehaviour& program, std::vector<std::string>& order) {
    Drivers drivers;
    for (size_t r = 0; r < program.rungs.size(); ++r) {
        for (const std::string& line : program.rungs[r].outputs) {
            const std::string device = WrittenDevice(line);
            auto& list = drivers[device];
            if (list.empty())
                order.push_back(device);
            if (list.empty() || list.back() != static_cast<int>(r))
                list.push_back(static_cast<int>(r));
        }
    }
    return drivers;
}

proof::ObservedDevice Observed(const std::string& name) {
    const Operand device = *ParseOperand(name).operand;
    proof::ObservedDevice observed;
    switch (device.type) {
        case DeviceType::X:
        case DeviceType::Y:
        case DeviceType::M:
        case DeviceType::S:
            observed.bit = BitIndex(device);
            break;
        case DeviceType::T:
        case DeviceType::C:
            observed.bit = BitIndex(device);
            observed.word = WordIndex(device);
            break;
        case DeviceType::D:
            observed.word = WordIndex(device);
            break;
        default:
            throw VornletError(name + " is no device a program can show");
    }
    return observed;
}

// "after scan 2 now on, was off", the script and its scan time, one a line.
std::string PartingText(const proof::Parting& parting) {
    const auto value = [&](int v) {
        return parting.bitDiffers ? std::string(v != 0 ? "on" : "off") : std::to_string(v);
    };
    return "after scan " + std::to_string(parting.scans - 1) + " now " + value(parting.after) +
           ", was " + value(parting.before) + "\n" + proof::ScriptText(parting.steps) + "scan-ms " +
           std::to_string(parting.scanMs) + "\n";
}

// Whether each rung of now stands where was has one of the same logic, or at the same place.
bool SamePlaces(const std::vector<int>& was, const std::vector<int>& now,
                const std::vector<int>& match) {
    if (was.size() != now.size())
        return false;
    for (size_t k = 0; k < now.size(); ++k) {
        if (match[static_cast<size_t>(now[k])] != was[k] && now[k] != was[k])
            return false;
    }
    return true;
}

OutputChange Tell(const std::string& name, const std::vector<int>& was, const std::vector<int>& now,
                  const ProgramBehaviour& before, const ProgramBehaviour& after,
                  const std::vector<int>& match, const proof::OutputVerdict& verdict) {
    OutputChange change{OutputStatus::Unchanged, verdict.verdict, name, name};
    const auto rungLines = [](const ProgramBehaviour& p, int r) {
        return LinesText(p.rungs[static_cast<size_t>(r)]);
    };
    std::string where;
    if (was.empty() && !now.empty()) {
        change.status = OutputStatus::Added;
        where = " added: " + rungLines(after, now[0]);
    } else if (now.empty() && !was.empty()) {
        change.status = OutputStatus::Removed;
        where = " removed: was " + rungLines(before, was[0]);
    }
    switch (verdict.verdict) {
        case proof::Verdict::Fails:
            if (change.status == OutputStatus::Unchanged) {
                change.status = OutputStatus::Changed;
                where = " changed:";
            } else {
                where += ";";
            }
            change.text += where + " " + PartingText(verdict.parting);
            return change;
        case proof::Verdict::Unknown:
            if (change.status == OutputStatus::Unchanged)
                change.status = OutputStatus::Unknown;
            change.text +=
                (where.empty() ? " unknown: " : where + "; unknown: ") + verdict.reason + "\n";
            return change;
        case proof::Verdict::Holds:
            break;
    }
    if (change.status == OutputStatus::Unchanged && !SamePlaces(was, now, match)) {
        change.status = OutputStatus::Moved;
        where = " moved: " + rungLines(after, now[0]) + ", was " + rungLines(before, was[0]);
    }
    change.text += (where.empty() ? " unchanged" : where) + "\n";
    return change;
}
}  // namespace

ProgramBehaviour ReadProgramBehaviour(const std::shared_ptr<ConditionTable>& table) {
    ProgramBehaviour program;
    for (auto& report : CheckLadder()) {
        if (report.outcome == RungOutcome::Refused)
            program.refused.push_back(std::move(report));
    }
    if (!program.refused.empty())
        return program;
    // The check has cut the sheet into rungs.
    for (const auto [first, last] : RungRowRanges) {
        if (last < first)
            continue;
        const std::span<const std::string> rows(LadderSheet.data() + first,
                                                static_cast<size_t>(last - first + 1));
        const RungNetwork network = AnalyseRungNetwork(rows, first);
        if (network.outputs.empty())
            continue;
        RungBehaviour rung{first + 1, last + 1, {}, std::make_unique<RungMeaning>(network, table)};
        for (const auto& out : network.outputs)
            rung.outputs.push_back(out.line);
        program.rungs.push_back(std::move(rung));
    }
    program.program = LoadProgram(ListingTextLines(CompileListing()));
    return program;
}

std::vector<OutputChange> CompareBehaviour(const ProgramBehaviour& before,
                                           const ProgramBehaviour& after,
                                           const std::vector<std::string>& observed,
                                           const proof::ProofBudget& budget) {
    std::vector<std::string> order;
    const Drivers now = DriversOf(after, order);
    std::vector<std::string> oldOrder;
    const Drivers was = DriversOf(before, oldOrder);
    order.insert(order.end(), oldOrder.begin(), oldOrder.end());
    std::set<std::string> asked;
    for (const std::string& name : observed) {
        const OperandParse parsed = ParseOperand(name);
        if (!parsed.operand)
            throw VornletError(name + ": " + parsed.reason);
        order.push_back(OperandText(*parsed.operand));
        asked.insert(order.back());
    }
    std::vector<std::string> shown;
    std::vector<proof::ObservedDevice> devices;
    std::set<std::string> seen;
    for (const std::string& name : order) {
        if ((name.starts_with('Y') || asked.contains(name)) && seen.insert(name).second) {
            shown.push_back(name);
            devices.push_back(Observed(name));
        }
    }
    const std::vector<proof::OutputVerdict> verdicts =
        proof::CompareOutputs(before.program, after.program, devices, budget);
    const std::vector<int> match = MatchRungs(before, after);
    static const std::vector<int> none;
    std::vector<OutputChange> changes;
    for (size_t k = 0; k < shown.size(); ++k) {
        const auto w = was.find(shown[k]);
        const auto n = now.find(shown[k]);
        changes.push_back(Tell(shown[k], w == was.end() ? none : w->second,
                               n == now.end() ? none : n->second, before, after, match,
                               verdicts[k]));
    }
    return changes;
}

proof::Verdict BehaviourVerdict(const std::vector<OutputChange>& changes) {
    proof::Verdict worst = proof::Verdict::Holds;
    for (const OutputChange& c : changes) {
        if (c.same == proof::Verdict::Fails)
            return c.same;
        if (c.same == proof::Verdict::Unknown)
            worst = c.same;
    }
    return worst;
}

}  // namespace vornlet
