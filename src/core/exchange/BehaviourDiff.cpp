// Rungs are matched in order by their whole behaviour (a longest common subsequence), so that
// a rung that only moved is told from one that changed; a changed output is shown with the
// shortest assignment of conditions under which the old and the new function part.
#include "exchange/BehaviourDiff.h"

#include <bdd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <span>
#include <unordered_map>

#include "compiler/Compiler.h"
#include "compiler/RungNetwork.h"
#include "sheet/IntegerText.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"

namespace vornlet {

namespace {

// A BuDDy node held for the lifetime of this object.
class HeldDiagram {
public:
    // BuDDy may reclaim a node without a reference during a later operation, so a fresh bdd_apply
    // result has to be held before the next one runs.
    explicit HeldDiagram(BDD root) : root_(bdd_addref(root)) {}
    ~HeldDiagram() { bdd_delref(root_); }
    // A copy would release the same reference a second time when it is destroyed, so copying is
    // ruled out.
    HeldDiagram(const HeldDiagram&) = delete;
    HeldDiagram& operator=(const HeldDiagram&) = delete;
    BDD Root() const { return root_; }

private:
    BDD root_;
};

// The number of conditions on the shortest path from node to true; INT_MAX for false.
class ShortestCube {
public:
    // Recurses over both branches and keeps each node's answer, so a node shared by many paths is
    // measured once. For X001 AND NOT X004, the X004 node has length 1 (its low branch is true)
    // and the X001 node above it has length 2.
    int Length(BDD node) {
        if (node == 1)
            return 0;
        // BuDDy's root 0 is the constant false and 1 the constant true. INT_MAX marks a branch
        // from which true cannot be reached.
        if (node == 0)
            return INT_MAX;
        if (const auto it = memo_.find(node); it != memo_.end())
            return it->second;
        const int low = Length(bdd_low(node));
        const int high = Length(bdd_high(node));
        // Adding 1 to INT_MAX would overflow, so an unreachable result is passed up unchanged.
        const int length = std::min(low, high) == INT_MAX ? INT_MAX : 1 + std::min(low, high);
        memo_.emplace(node, length);
        return length;
    }

    // The assignment along that path: variable number and value; a tie takes the value 1.
    std::vector<std::pair<int, bool>> Path(BDD node) {
        std::vector<std::pair<int, bool>> path;
        // Stops at either constant. From any node but false the walk ends at true, because the
        // branch with the smaller Length is taken and a false branch counts INT_MAX. For false
        // itself the path is empty, just as for true, so the caller must rule false out first.
        while (node > 1) {
            const bool high = Length(bdd_high(node)) <= Length(bdd_low(node));
            path.emplace_back(bdd_var(node), high);
            node = high ? bdd_high(node) : bdd_low(node);
        }
        return path;
    }

private:
    // Keyed by node number, so the memo holds only while the measured diagrams stay referenced;
    // Witness holds both for longer than its ShortestCube lives.
    std::unordered_map<BDD, int> memo_;
};

// "X001", "rising X001", "falling X001" or "[D000>K5]" for a condition key.
std::string ConditionName(const std::string& key) {
    // A key is a family number, a bar and the operands. A compare has two operands with a blank
    // between them: "11|D000 K5" is cut at the blank and becomes "[D000>K5]".
    const size_t bar = key.find('|');
    const int family = StrToInt(key.substr(0, bar));
    const std::string operands = key.substr(bar + 1);
    static const std::map<int, std::string> signs = {{10, "="},  {11, ">"},  {12, "<"},
                                                     {13, "<>"}, {14, "<="}, {15, ">="}};
    if (family == 6)
        return "rising " + operands;
    if (family == 7)
        return "falling " + operands;
    if (const auto it = signs.find(family); it != signs.end()) {
        const size_t blank = operands.find(' ');
        return "[" + operands.substr(0, blank) + it->second + operands.substr(blank + 1) + "]";
    }
    // Any other family shows its operands alone, so the value printed after the name is the only
    // sign of its state.
    return operands;
}

std::string AssignmentText(const std::vector<std::pair<int, bool>>& path,
                           const ConditionTable& table) {
    // An empty path means the function is constantly true, so no condition needs naming.
    if (path.empty())
        return "whatever the inputs";
    std::string text = "when";
    for (const auto& [var, value] : path)
        text +=
            " " + ConditionName(table.keys.at(static_cast<size_t>(var))) + (value ? "=1" : "=0");
    return text;
}

// "now on when X001=1 X004=0, was off": where the two functions part, fewest conditions named.
std::string Witness(int before, int after, const ConditionTable& table) {
    // The difference operator gives "first and not second": here the inputs where the new function
    // is on and the old one off, and below the reverse. At least one of the two is not false as
    // long as before and after are different roots, which Compare makes sure of.
    const HeldDiagram onNow(bdd_apply(after, before, bddop_diff));
    const HeldDiagram offNow(bdd_apply(before, after, bddop_diff));
    ShortestCube cubes;
    // The direction with the shorter witness is told, and a tie goes to "now on". If one direction
    // never happens, its length is INT_MAX and the other wins.
    const bool on = cubes.Length(onNow.Root()) <= cubes.Length(offNow.Root());
    const std::string when = AssignmentText(cubes.Path(on ? onNow.Root() : offNow.Root()), table);
    return on ? "now on " + when + ", was off" : "now off " + when + ", was on";
}

std::string OutputName(const std::string& line) {
    // "OUT Y003" becomes "Y003", while a line such as "SET M003" stays whole so that the
    // instruction remains visible.
    return line.starts_with("OUT ") ? line.substr(4) : line;
}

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

// rung is an index into ProgramBehaviour::rungs, not a sheet line. diagram is a BuDDy root on
// which this struct takes no reference of its own.
struct Driver {
    int rung = 0;
    int diagram = 0;
};

using Drivers = std::map<std::string, std::vector<Driver>>;

// Each output's drivers in rung order; order receives the outputs as they first appear.
Drivers DriversOf(const ProgramBehaviour& program, std::vector<std::string>& order) {
    Drivers drivers;
    for (size_t r = 0; r < program.rungs.size(); ++r) {
        const RungBehaviour& rung = program.rungs[r];
        for (size_t i = 0; i < rung.outputs.size(); ++i) {
            auto& list = drivers[rung.outputs[i]];
            // An empty list means that the output has just been entered in the map, which is what
            // puts each output into order once.
            if (list.empty())
                order.push_back(rung.outputs[i]);
            list.push_back({static_cast<int>(r), rung.meaning->OutputDiagram(i)});
        }
    }
    return drivers;
}

// The cases are tried from the strongest to the weakest: added, removed, a different function, a
// different number of drivers, moved, unchanged. was and now cannot both be empty, because each
// output comes from one of the two programs.
OutputChange Compare(const std::string& output, const std::vector<Driver>& was,
                     const std::vector<Driver>& now, const ProgramBehaviour& before,
                     const ProgramBehaviour& after, const std::vector<int>& match,
                     const ConditionTable& table) {
    const std::string name = OutputName(output);
    if (was.empty()) {
        return {OutputStatus::Added, output,
                name + " added: " + LinesText(after.rungs[static_cast<size_t>(now[0].rung)])};
    }
    if (now.empty()) {
        return {
            OutputStatus::Removed, output,
            name + " removed: was " + LinesText(before.rungs[static_cast<size_t>(was[0].rung)])};
    }
    // Drivers are paired by position, the first old one with the first new one, and only the first
    // pair that differs is reported. The lines are added only when several rungs now drive the
    // output.
    for (size_t k = 0; k < std::min(was.size(), now.size()); ++k) {
        if (was[k].diagram == now[k].diagram)
            continue;
        std::string text = name + " changed: " + Witness(was[k].diagram, now[k].diagram, table);
        if (now.size() > 1)
            text += " (" + LinesText(after.rungs[static_cast<size_t>(now[k].rung)]) + ")";
        return {OutputStatus::Changed, output, text};
    }
    // Reached when all paired drivers agree, so the surplus is at the end: two drivers followed by
    // a new third give "driven by 3 rungs, was 2".
    if (was.size() != now.size()) {
        return {OutputStatus::Changed, output,
                name + " changed: driven by " + std::to_string(now.size()) + " rungs, was " +
                    std::to_string(was.size())};
    }
    for (size_t k = 0; k < now.size(); ++k) {
        // An unmatched rung holds -1, which equals no rung index, so it counts as moved too.
        if (match[static_cast<size_t>(now[k].rung)] != was[k].rung) {
            return {OutputStatus::Moved, output,
                    name + " moved: " + LinesText(after.rungs[static_cast<size_t>(now[k].rung)]) +
                        ", was " + LinesText(before.rungs[static_cast<size_t>(was[k].rung)])};
        }
    }
    return {OutputStatus::Unchanged, output, name + " unchanged"};
}

}  // namespace

// The returned rungs are empty as soon as one rung is refused, so callers must look at refused
// before comparing.
ProgramBehaviour ReadProgramBehaviour(const std::shared_ptr<ConditionTable>& table) {
    ProgramBehaviour program;
    for (auto& report : CheckLadder()) {
        if (report.outcome == RungOutcome::Refused)
            program.refused.push_back(std::move(report));
    }
    if (!program.refused.empty())
        return program;
    // The check has cut the sheet into RungRanges.
    for (const std::string& range : RungRanges) {
        std::vector<std::string> ends;
        SplitText(range, '.', ends);
        const int first = StrToInt(ListItem(ends, 0));
        const int last = StrToInt(ListItem(ends, 1));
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
    return program;
}

std::vector<OutputChange> CompareBehaviour(const ProgramBehaviour& before,
                                           const ProgramBehaviour& after,
                                           const ConditionTable& table) {
    std::vector<std::string> order;
    const Drivers now = DriversOf(after, order);
    std::vector<std::string> oldOrder;
    const Drivers was = DriversOf(before, oldOrder);
    for (const std::string& output : oldOrder) {
        if (!now.contains(output))
            order.push_back(output);
    }
    const std::vector<int> match = MatchRungs(before, after);
    // Both choices passed to Compare below are const lvalues, so the lists are bound by reference
    // and not copied.
    static const std::vector<Driver> none;
    std::vector<OutputChange> changes;
    for (const std::string& output : order) {
        const auto w = was.find(output);
        const auto n = now.find(output);
        changes.push_back(Compare(output, w == was.end() ? none : w->second,
                                  n == now.end() ? none : n->second, before, after, match, table));
    }
    return changes;
}

// A moved output has the same functions in the same driver order, so it does not count as a
// difference here. No changes at all give false.
bool BehaviourDiffers(const std::vector<OutputChange>& changes) {
    return std::any_of(changes.begin(), changes.end(), [](const OutputChange& c) {
        return c.status != OutputStatus::Unchanged && c.status != OutputStatus::Moved;
    });
}

}  // namespace vornlet
