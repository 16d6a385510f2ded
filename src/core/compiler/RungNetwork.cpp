// Builds the junction graph of a rung, prunes what leads nowhere, and reduces the rest by
// series and parallel steps to a tree of shared paths; what cannot be reduced is a bridge.
#include "compiler/RungNetwork.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string_view>

#include "compiler/StatementTable.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

bool IsOutputKind(int kind) {
    return IsOutput(KindOf(kind));
}

bool IsContactKind(int kind) {
    return IsContact(KindOf(kind)) || IsCompare(KindOf(kind));
}

namespace {

bool Conducts(int kind) {
    return kind == KindValue(ElementKind::HorizontalLine) ||
           kind == KindValue(ElementKind::Inverter) || IsContactKind(kind);
}

// A cell as the network reads it; the operands are views into the rung's parsed rows.
struct NetCell {
    int kind = 0;
    bool link = false;
    std::array<std::string_view, 4> op;
};

NetCell ReadCell(const Cell& cell) {
    NetCell read;
    read.kind = cell.KindNumber();
    read.link = cell.HasLink();
    for (size_t k = 0; k < read.op.size(); ++k)
        read.op[k] = cell.OperandOrEmpty(k);
    return read;
}

// The instruction line of an output cell, as series translation writes it, in words.
std::string OutputLine(const NetCell& cell) {
    const InstructionWords line =
        CellInstructionWords(KindOf(cell.kind), false, [&cell](size_t k) { return cell.op[k]; });
    return JoinWords(std::span(line.words.data(), line.count));
}

std::string ContactOperands(const NetCell& cell) {
    const StatementForms* forms = FormsOfKind(KindOf(cell.kind));
    return JoinWords(std::span(cell.op.data(), forms ? static_cast<size_t>(forms->operands) : 1));
}

struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(int n) : parent(static_cast<size_t>(n)) {
        std::iota(parent.begin(), parent.end(), 0);
    }
    int Find(int x) {
        while (parent[static_cast<size_t>(x)] != x) {
            x = parent[static_cast<size_t>(x)] =
                parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
        }
        return x;
    }
    void Join(int a, int b) { parent[static_cast<size_t>(Find(a))] = Find(b); }
};

// A reduced edge of the network: a series path between two nodes.
struct PathEdge {
    int from = 0;
    int to = 0;
    NetSeries path;
    int row = 0;
    int col = 0;
    bool alive = true;
};

class Reducer {
public:
    Reducer(int nodeCount, std::vector<PathEdge> edges, std::vector<bool> hasOutput)
        : nodeCount_(nodeCount),
          edges_(std::move(edges)),
          hasOutput_(std::move(hasOutput)),
          merged_(static_cast<size_t>(nodeCount), false) {}

    void Reduce() {
        bool changed = true;
        while (changed) {
            changed = MergeParallel();
            changed = MergeSeries() || changed;
        }
    }

    // The node fed from two sides, where the network is no tree; -1 when it is one.
    int BridgeNode() const {
        std::vector<int> in(static_cast<size_t>(nodeCount_), 0);
        for (const auto& e : edges_) {
            if (e.alive && ++in[static_cast<size_t>(e.to)] > 1)
                return e.to;
        }
        return -1;
    }

    std::vector<PathEdge> AliveEdges() const {
        std::vector<PathEdge> alive;
        for (const auto& e : edges_) {
            if (e.alive)
                alive.push_back(e);
        }
        return alive;
    }

    // Whether a series step removed the node: it lay inside a path of the reduced network.
    bool Merged(int node) const { return merged_[static_cast<size_t>(node)]; }

    ForkNode BuildTree(int node, NetSeries path, const std::vector<NetOutput>& outputs) const {
        ForkNode fork;
        fork.path = std::move(path);
        for (size_t i = 0; i < outputs.size(); ++i) {
            if (outputs[i].node == node)
                fork.outputs.push_back(static_cast<int>(i));
        }
        for (const auto& e : edges_) {
            if (e.alive && e.from == node)
                fork.children.push_back(BuildTree(e.to, e.path, outputs));
        }
        return fork;
    }

private:
    bool MergeParallel() {
        std::map<std::pair<int, int>, std::vector<size_t>> groups;
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (edges_[i].alive)
                groups[{edges_[i].from, edges_[i].to}].push_back(i);
        }
        bool changed = false;
        for (auto& [ends, ids] : groups) {
            if (ids.size() < 2)
                continue;
            std::sort(ids.begin(), ids.end(), [this](size_t a, size_t b) {
                return std::pair(edges_[a].row, edges_[a].col) <
                       std::pair(edges_[b].row, edges_[b].col);
            });
            PathEdge& kept = edges_[ids[0]];
            changed = true;
            // Lines side by side are one line: only a branch with an element in it makes
            // a parallel.
            const bool onlyLines = std::all_of(
                ids.begin(), ids.end(), [this](size_t id) { return edges_[id].path.empty(); });
            if (onlyLines) {
                for (const size_t id : ids)
                    edges_[id].alive = id == ids[0];
                for (const size_t id : ids)
                    kept.col = std::min(kept.col, edges_[id].col);
                continue;
            }
            NetItem parallel;
            parallel.type = NetItem::Type::Parallel;
            parallel.row = edges_[ids[0]].row;
            parallel.col = edges_[ids[0]].col;
            for (const size_t id : ids) {
                parallel.col = std::min(parallel.col, edges_[id].col);
                parallel.branches.push_back(std::move(edges_[id].path));
                edges_[id].alive = false;
            }
            kept.alive = true;
            kept.col = parallel.col;
            kept.path = {std::move(parallel)};
        }
        return changed;
    }

    bool MergeSeries() {
        std::vector<std::vector<size_t>> in(static_cast<size_t>(nodeCount_));
        std::vector<std::vector<size_t>> out(static_cast<size_t>(nodeCount_));
        for (size_t i = 0; i < edges_.size(); ++i) {
            if (!edges_[i].alive)
                continue;
            in[static_cast<size_t>(edges_[i].to)].push_back(i);
            out[static_cast<size_t>(edges_[i].from)].push_back(i);
        }
        bool changed = false;
        for (int v = 1; v < nodeCount_; ++v) {
            const auto vi = static_cast<size_t>(v);
            if (hasOutput_[vi] || in[vi].size() != 1 || out[vi].size() != 1)
                continue;
            PathEdge& first = edges_[in[vi][0]];
            PathEdge& second = edges_[out[vi][0]];
            for (auto& item : second.path)
                first.path.push_back(std::move(item));
            first.row = std::min(first.row, second.row);
            first.col = std::min(first.col, second.col);
            first.to = second.to;
            second.alive = false;
            auto& targetIn = in[static_cast<size_t>(second.to)];
            std::replace(targetIn.begin(), targetIn.end(), out[vi][0], in[vi][0]);
            in[vi].clear();
            out[vi].clear();
            merged_[vi] = true;
            changed = true;
        }
        return changed;
    }

    int nodeCount_;
    std::vector<PathEdge> edges_;
    std::vector<bool> hasOutput_;
    std::vector<bool> merged_;  // nodes a series step joined their two sides through
};

struct Graph {
    RungNetwork net;
    std::vector<CellRow> rows;  // the views of cells point into these
    std::vector<std::vector<NetCell>> cells;
    std::vector<std::vector<int>> linkCells;  // per node: link cells (row * 12 + col)
    std::vector<int> junctionNode;            // per junction (row * 12 + col): node, or -1

    // The node of the junction at the right edge of (row, col); the rail for col -1; -1 for
    // a junction that no cell touches.
    int NodeAt(int row, int col) const {
        if (col < 0)
            return 0;
        return junctionNode[static_cast<size_t>(row * ColumnCount + col)];
    }
};

Graph BuildGraph(std::span<const std::string> rows) {
    Graph g;
    const int rowCount = static_cast<int>(rows.size());
    g.rows.reserve(rows.size());
    for (const auto& row : rows) {
        const CellRow& parsed = g.rows.emplace_back(row, static_cast<size_t>(ColumnCount));
        std::vector<NetCell> line;
        line.reserve(static_cast<size_t>(ColumnCount));
        for (int c = 0; c < ColumnCount; ++c)
            line.push_back(ReadCell(parsed.At(c)));
        g.cells.push_back(std::move(line));
    }
    const auto junction = [](int r, int c) { return r * ColumnCount + c; };
    UnionFind uf(rowCount * ColumnCount);
    for (int r = 1; r < rowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            if (g.cells[static_cast<size_t>(r)][static_cast<size_t>(c)].link) {
                uf.Join(junction(r, c), junction(r - 1, c));
            }
        }
    }
    std::vector<int> id(static_cast<size_t>(rowCount * ColumnCount), -1);
    g.net.nodeColumn = {-1};
    const auto node = [&](int r, int c) {
        if (c < 0)
            return 0;
        const auto root = static_cast<size_t>(uf.Find(junction(r, c)));
        if (id[root] < 0) {
            id[root] = g.net.nodeCount++;
            g.net.nodeColumn.push_back(c);
            g.linkCells.emplace_back();
        }
        return id[root];
    };
    g.linkCells.emplace_back();
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            const NetCell& cell = g.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell.link && r > 0) {
                g.linkCells[static_cast<size_t>(node(r, c))].push_back(r * ColumnCount + c);
            }
            if (Conducts(cell.kind)) {
                const int from = node(r, c - 1);
                g.net.edges.push_back({from, node(r, c), cell.kind, ContactOperands(cell), r, c});
            } else if (IsOutputKind(cell.kind)) {
                g.net.outputs.push_back({OutputLine(cell), r, c, node(r, c - 1)});
            }
        }
    }
    g.junctionNode.resize(id.size());
    for (int j = 0; j < rowCount * ColumnCount; ++j)
        g.junctionNode[static_cast<size_t>(j)] = id[static_cast<size_t>(uf.Find(j))];
    return g;
}

std::vector<bool> Reach(const RungNetwork& net, bool forward, const std::vector<bool>& start) {
    std::vector<bool> seen = start;
    bool changed = true;
    while (changed) {
        changed = false;
        for (const auto& e : net.edges) {
            const auto a = static_cast<size_t>(forward ? e.from : e.to);
            const auto b = static_cast<size_t>(forward ? e.to : e.from);
            if (seen[a] && !seen[b])
                seen[b] = changed = true;
        }
    }
    return seen;
}

bool Reached(const std::vector<bool>& seen, int node) {
    return node >= 0 && seen[static_cast<size_t>(node)];
}

// Why power from the rail does not reach the output: the last cell of its line, going right,
// that power reaches from the left. That cell passes no power on, since the output would
// otherwise be reached, so it is the first gap power meets on its way to the output.
RungFault UnreachedOutput(const Graph& g, const std::vector<bool>& fromRail, const NetOutput& out) {
    const RungNetwork& net = g.net;
    const auto& line = g.cells[static_cast<size_t>(out.row)];
    int gap = 0;
    for (int c = out.col - 1; c > 0; --c) {
        if (Reached(fromRail, g.NodeAt(out.row, c - 1))) {
            gap = c;
            break;
        }
    }
    const auto drawn = [&line](int c) { return line[static_cast<size_t>(c)].kind != 0; };
    bool drawnAfter = false;  // anything drawn between the gap and the output
    for (int c = gap + 1; c < out.col; ++c)
        drawnAfter = drawnAfter || drawn(c);
    const int kind = line[static_cast<size_t>(gap)].kind;
    if (IsOutputKind(kind)) {
        return {"the output in " + CellPlace(net, out.row, gap) +
                    " stands before the end of its line and passes no power to the cells right "
                    "of it",
                out.row, gap};
    }
    if (gap == 0 && !drawnAfter) {
        return {"no path from the rail reaches the output in " + CellPlace(net, out.row, out.col),
                out.row, out.col};
    }
    const std::string column = "column " + std::to_string(gap + 1);
    const std::string cell = kind == 0 ? "the empty cell in " + column
                                       : "the cell in " + column + ", which conducts nothing,";
    return {"line " + std::to_string(net.firstRow + out.row + 1) + " has a gap: " + cell +
                " opens the path to its output",
            out.row, gap};
}

// Lines on no path from the rail to an output that join two points of the used network: power
// can flow through them backwards from one branch into another.
std::optional<RungFault> BackflowThroughLines(const RungNetwork& net,
                                              const std::vector<PathEdge>& alive,
                                              const std::vector<bool>& used) {
    UnionFind joined(net.nodeCount);
    const NetEdge* first = nullptr;
    std::vector<bool> isUsed(static_cast<size_t>(net.nodeCount), false);
    for (const auto& e : alive) {
        isUsed[static_cast<size_t>(e.from)] = true;
        isUsed[static_cast<size_t>(e.to)] = true;
    }
    for (size_t i = 0; i < net.edges.size(); ++i) {
        if (used[i])
            continue;
        joined.Join(net.edges[i].from, net.edges[i].to);
    }
    // The used point each group of unused lines touches first; a second one is a backflow.
    std::vector<int> touched(static_cast<size_t>(net.nodeCount), -1);
    for (size_t i = 0; i < net.edges.size() && first == nullptr; ++i) {
        if (used[i])
            continue;
        for (const int end : {net.edges[i].from, net.edges[i].to}) {
            if (!isUsed[static_cast<size_t>(end)])
                continue;
            int& seen = touched[static_cast<size_t>(joined.Find(end))];
            if (seen >= 0 && seen != end) {
                first = &net.edges[i];
                break;
            }
            seen = end;
        }
    }
    if (first == nullptr)
        return std::nullopt;
    return RungFault{"power can flow backwards through the line in " +
                         CellPlace(net, first->row, first->col) +
                         ", which lies on no path to an output, from one branch into another",
                     first->row, first->col};
}

}  // namespace

std::string ContactConditionKey(int kind, const std::string& operands) {
    const int family =
        KindOf(kind) == ElementKind::NormallyClosed ? KindValue(ElementKind::NormallyOpen) : kind;
    return std::to_string(family) + "|" + operands;
}

std::string CellPlace(const RungNetwork& network, int row, int col) {
    return "line " + std::to_string(network.firstRow + row + 1) + ", column " +
           std::to_string(col + 1);
}

namespace {

// The first element of the rung that is not a line, for a rung without outputs.
std::optional<RungFault> NoOutput(const RungNetwork& net) {
    if (!net.outputs.empty())
        return std::nullopt;
    for (const auto& e : net.edges) {
        if (KindOf(e.kind) != ElementKind::HorizontalLine)
            return RungFault{"the rung has no output", e.row, e.col};
    }
    return std::nullopt;
}

// The node each output hangs from once the paths that lead only to outputs are cut off: for
// an output on such a path, the point where its path leaves the rest of the network.
std::vector<int> CutOffOutputPaths(const RungNetwork& net, std::vector<PathEdge>& edges) {
    std::vector<int> tap(static_cast<size_t>(net.nodeCount));
    std::iota(tap.begin(), tap.end(), 0);
    for (bool cut = true; cut;) {
        cut = false;
        std::vector<int> in(static_cast<size_t>(net.nodeCount), 0);
        std::vector<int> out(static_cast<size_t>(net.nodeCount), 0);
        for (const auto& e : edges) {
            ++in[static_cast<size_t>(e.to)];
            ++out[static_cast<size_t>(e.from)];
        }
        for (auto& e : edges) {
            const auto to = static_cast<size_t>(e.to);
            if (out[to] == 0 && in[to] == 1 && e.from != 0) {
                tap[to] = e.from;
                e.alive = false;
                cut = true;
            }
        }
        std::erase_if(edges, [](const PathEdge& e) { return !e.alive; });
    }
    // Follow each cut path up to the point where it left.
    for (auto& t : tap) {
        while (tap[static_cast<size_t>(t)] != t)
            t = tap[static_cast<size_t>(t)];
    }
    return tap;
}

// Where a network that does not reduce to a tree goes wrong: an output fed from a point inside
// a parallel branch, when the network without its outputs reduces, else a link that joins two
// branches.
RungFault NoTreeFault(const Graph& g, const Reducer& reduced, int bridge) {
    const RungNetwork& net = g.net;
    std::vector<PathEdge> edges = reduced.AliveEdges();
    const std::vector<int> tap = CutOffOutputPaths(net, edges);
    Reducer withoutOutputs(net.nodeCount, std::move(edges),
                           std::vector<bool>(static_cast<size_t>(net.nodeCount), false));
    withoutOutputs.Reduce();
    if (withoutOutputs.BridgeNode() < 0) {
        for (const auto& out : net.outputs) {
            if (!withoutOutputs.Merged(tap[static_cast<size_t>(out.node)]))
                continue;
            return {"the output in " + CellPlace(net, out.row, out.col) +
                        " is fed from inside a parallel branch, where power can also reach it "
                        "backwards through the rest of the branch",
                    out.row, out.col};
        }
    }
    const auto& links = g.linkCells[static_cast<size_t>(bridge)];
    if (links.empty())
        return {"a link crosses between branches (a bridge)", -1, -1};
    const int row = links.front() / ColumnCount;
    const int col = links.front() % ColumnCount;
    return {"the link in " + CellPlace(net, row, col) + " crosses between branches (a bridge)", row,
            col};
}

}  // namespace

RungNetwork AnalyseRungNetwork(std::span<const std::string> rows, int firstRow) {
    Graph g = BuildGraph(rows);
    RungNetwork& net = g.net;
    net.firstRow = firstRow;
    const auto Place = [&net](int row, int col) { return CellPlace(net, row, col); };
    const auto n = static_cast<size_t>(net.nodeCount);
    std::vector<bool> railOnly(n, false);
    railOnly[0] = true;
    const std::vector<bool> fromRail = Reach(net, true, railOnly);
    std::vector<bool> hasOutput(n, false);
    for (const auto& out : net.outputs) {
        if (fromRail[static_cast<size_t>(out.node)])
            hasOutput[static_cast<size_t>(out.node)] = true;
    }
    const std::vector<bool> toOutput = Reach(net, false, hasOutput);

    std::optional<RungFault> fault = NoOutput(net);
    for (const auto& out : net.outputs) {
        if (!fault && !fromRail[static_cast<size_t>(out.node)])
            fault = UnreachedOutput(g, fromRail, out);
    }
    std::vector<PathEdge> alive;
    std::vector<bool> used(net.edges.size(), false);
    for (size_t i = 0; i < net.edges.size(); ++i) {
        const NetEdge& e = net.edges[i];
        if (fromRail[static_cast<size_t>(e.from)] && toOutput[static_cast<size_t>(e.to)]) {
            used[i] = true;
            PathEdge pe{e.from, e.to, {}, e.row, e.col, true};
            if (KindOf(e.kind) != ElementKind::HorizontalLine) {
                NetItem item;
                item.type = KindOf(e.kind) == ElementKind::Inverter ? NetItem::Type::Inv
                                                                    : NetItem::Type::Contact;
                item.kind = e.kind;
                item.operands = e.operands;
                item.row = e.row;
                item.col = e.col;
                pe.path.push_back(std::move(item));
            }
            alive.push_back(std::move(pe));
        } else if (KindOf(e.kind) != ElementKind::HorizontalLine) {
            ++net.unusedContacts;
            if (!fault && !fromRail[static_cast<size_t>(e.from)]) {
                fault =
                    RungFault{"no path from the rail reaches the element in " + Place(e.row, e.col),
                              e.row, e.col};
            } else if (!fault) {
                fault = RungFault{"the element in " + Place(e.row, e.col) + " reaches no output",
                                  e.row, e.col};
            }
        }
    }
    const std::optional<RungFault> backflow = BackflowThroughLines(net, alive, used);
    Reducer reducer(net.nodeCount, std::move(alive), hasOutput);
    reducer.Reduce();
    if (const int bridge = reducer.BridgeNode(); bridge >= 0) {
        if (!fault)
            fault = NoTreeFault(g, reducer, bridge);
    } else {
        net.tree = reducer.BuildTree(0, {}, net.outputs);
        net.everyCellUsed = net.unusedContacts == 0 && !backflow;
        if (net.unusedContacts == 0)
            net.backflow = backflow;
    }
    net.fault = std::move(fault);
    return net;
}

}  // namespace vornlet
