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
        : nodeCount_(nodeCount), edges_(std::move(edges)), hasOutput_(std::move(hasOutput)) {}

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
            NetItem parallel;
            parallel.type = NetItem::Type::Parallel;
            parallel.row = edges_[ids[0]].row;
            parallel.col = edges_[ids[0]].col;
            for (const size_t id : ids) {
                parallel.col = std::min(parallel.col, edges_[id].col);
                parallel.branches.push_back(std::move(edges_[id].path));
                edges_[id].alive = false;
            }
            PathEdge& kept = edges_[ids[0]];
            kept.alive = true;
            kept.col = parallel.col;
            kept.path = {std::move(parallel)};
            changed = true;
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
            changed = true;
        }
        return changed;
    }

    int nodeCount_;
    std::vector<PathEdge> edges_;
    std::vector<bool> hasOutput_;
};

struct Graph {
    RungNetwork net;
    std::vector<CellRow> rows;  // the views of cells point into these
    std::vector<std::vector<NetCell>> cells;
    std::vector<std::vector<int>> linkCells;  // per node: link cells (row * 12 + col)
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
    const auto junction = [](int r, int c) { return 1 + r * ColumnCount + c; };
    UnionFind uf(1 + rowCount * ColumnCount);
    for (int r = 1; r < rowCount; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            if (g.cells[static_cast<size_t>(r)][static_cast<size_t>(c)].link) {
                uf.Join(junction(r, c), junction(r - 1, c));
            }
        }
    }
    std::vector<int> id(static_cast<size_t>(1 + rowCount * ColumnCount), -1);
    id[0] = 0;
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
    return g;
}

// The first empty cell right of an element of the line, in the stretch that separates the
// element from the output; -1 when the line holds no such gap.
int GapColumn(const std::vector<NetCell>& line, int outputCol) {
    int gap = -1;
    for (int c = outputCol - 1; c >= 0; --c) {
        if (!Conducts(line[static_cast<size_t>(c)].kind)) {
            gap = c;
        } else if (gap >= 0) {
            return gap;
        }
    }
    return -1;
}

std::optional<RungFault> UnreachedFault(const Graph& g, const std::vector<bool>& fromRail) {
    const auto Place = [&g](int row, int col) { return CellPlace(g.net, row, col); };
    for (const auto& out : g.net.outputs) {
        if (fromRail[static_cast<size_t>(out.node)])
            continue;
        const int gap = GapColumn(g.cells[static_cast<size_t>(out.row)], out.col);
        if (gap >= 0) {
            return RungFault{"line " + std::to_string(g.net.firstRow + out.row + 1) +
                                 " has a gap: the empty cell in column " + std::to_string(gap + 1) +
                                 " opens the path to its output",
                             out.row, gap};
        }
        return RungFault{"no path from the rail reaches the output in " + Place(out.row, out.col),
                         out.row, out.col};
    }
    return std::nullopt;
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

}  // namespace

std::string ContactConditionKey(int kind, const std::string& operands) {
    const int family = kind == 5 ? 4 : kind;
    return std::to_string(family) + "|" + operands;
}

std::string CellPlace(const RungNetwork& network, int row, int col) {
    return "line " + std::to_string(network.firstRow + row + 1) + ", column " +
           std::to_string(col + 1);
}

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

    std::optional<RungFault> fault = UnreachedFault(g, fromRail);
    std::vector<PathEdge> alive;
    for (const auto& e : net.edges) {
        if (fromRail[static_cast<size_t>(e.from)] && toOutput[static_cast<size_t>(e.to)]) {
            PathEdge pe{e.from, e.to, {}, e.row, e.col, true};
            if (e.kind != 1) {
                NetItem item;
                item.type = e.kind == 2 ? NetItem::Type::Inv : NetItem::Type::Contact;
                item.kind = e.kind;
                item.operands = e.operands;
                item.row = e.row;
                item.col = e.col;
                pe.path.push_back(std::move(item));
            }
            alive.push_back(std::move(pe));
        } else if (e.kind != 1) {
            ++net.unusedContacts;
            if (!fault) {
                fault = RungFault{"no path from the rail through the element in " +
                                      Place(e.row, e.col) + " reaches an output",
                                  e.row, e.col};
            }
        }
    }
    const bool everyCellUsed = alive.size() == net.edges.size();
    Reducer reducer(net.nodeCount, std::move(alive), hasOutput);
    reducer.Reduce();
    if (const int bridge = reducer.BridgeNode(); bridge >= 0) {
        const auto& links = g.linkCells[static_cast<size_t>(bridge)];
        const int cell = links.empty() ? -1 : links.front();
        const int row = cell < 0 ? -1 : cell / ColumnCount;
        const int col = cell < 0 ? -1 : cell % ColumnCount;
        if (!fault) {
            fault = RungFault{cell < 0 ? std::string("a link crosses between branches (a bridge)")
                                       : "the link in " + Place(row, col) +
                                             " crosses between branches (a bridge)",
                              row, col};
        }
    } else {
        net.tree = reducer.BuildTree(0, {}, net.outputs);
        net.everyCellUsed = everyCellUsed;
    }
    net.fault = std::move(fault);
    return net;
}

}  // namespace vornlet
