// The network becomes a graph whose edges are the elements and whose nodes are the nets their
// inputs and outputs join: the left rail, the right rail behind every output, and one net per
// set of outputs that feed the same inputs. Series edges (a net with one edge in and one out)
// and parallel edges (the same two nets) are merged until every rung is one edge from rail to
// rail; what is left otherwise is no series-parallel network. Each rung is then drawn the way
// a Vornlet user draws one: a group's branches one below the other, padded to the group's
// width with lines and joined by links at its edges; the outputs end their lines.
#include "core/exchange/LdLayout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "core/codec/CellCodec.h"
#include "core/exchange/PlcopenImport.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

namespace {

constexpr int kLeftNet = 0;
constexpr int kRightNet = 1;
int LastConditionCol() {
    return ColumnCount - 2;
}

struct Group {
    enum class Type { Leaf, Series, Parallel };
    Type type = Type::Leaf;
    long long localId = 0;  // a leaf's element
    bool output = false;    // a leaf that is an output, or a group that holds one
    double y = 0;           // the topmost, then leftmost, place the document drew it at
    double x = 0;
    std::vector<Group> items;
};

struct Edge {
    int from = 0;
    int to = 0;
    Group group;
    bool alive = true;
};

bool Before(const Group& a, const Group& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
}

// a and b as one group of type, nested groups of the same type flattened into it.
Group Join(Group::Type type, Group a, Group b) {
    Group joined;
    joined.type = type;
    joined.output = a.output || b.output;
    const bool aFirst = Before(a, b) || !Before(b, a);
    joined.y = aFirst ? a.y : b.y;
    joined.x = aFirst ? a.x : b.x;
    for (Group* part : {&a, &b}) {
        if (part->type == type) {
            for (Group& item : part->items)
                joined.items.push_back(std::move(item));
        } else {
            joined.items.push_back(std::move(*part));
        }
    }
    if (type == Group::Type::Parallel)
        std::stable_sort(joined.items.begin(), joined.items.end(), Before);
    return joined;
}

long long FirstLeaf(const Group& g) {
    return g.type == Group::Type::Leaf ? g.localId : FirstLeaf(g.items.front());
}

class NetBuilder {
public:
    explicit NetBuilder(const std::vector<LdNode>& nodes) : nodes_(nodes) {
        for (const LdNode& node : nodes)
            ids_.insert(node.localId);
    }

    std::vector<Edge> Edges() {
        std::vector<int> inputs;
        for (const LdNode& node : nodes_)
            inputs.push_back(InputNet(node));
        std::vector<Edge> edges;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const LdNode& node = nodes_[i];
            Group leaf{Group::Type::Leaf, node.localId, node.output, node.y, node.x, {}};
            edges.push_back({inputs[i], OutputNet(node), std::move(leaf), true});
        }
        return edges;
    }

private:
    int InputNet(const LdNode& node) {
        std::vector<long long> key = node.sources;
        std::sort(key.begin(), key.end());
        key.erase(std::unique(key.begin(), key.end()), key.end());
        if (key.empty())
            throw PlcopenRefusal(node.localId, "its input is connected to nothing");
        const bool rail = key.front() == LdNode::kRailSource;
        if (rail && key.size() > 1) {
            throw PlcopenRefusal(node.localId,
                                 "its input joins the left rail with the output of "
                                 "localId " +
                                     std::to_string(key[1]));
        }
        if (rail)
            return kLeftNet;
        const auto [it, fresh] = nets_.emplace(key, static_cast<int>(nets_.size()) + 2);
        for (const long long source : key) {
            if (source == node.localId)
                throw PlcopenRefusal(node.localId, "its input is wired to its own output");
            if (!ids_.contains(source)) {
                throw PlcopenRefusal(node.localId,
                                     "its connection names localId " + std::to_string(source) +
                                         ", which the body lacks or which is no element");
            }
            const auto [at, first] = outputNet_.emplace(source, it->second);
            if (!first && at->second != it->second) {
                throw PlcopenRefusal(
                    node.localId,
                    "its input joins the output of localId " + std::to_string(source) +
                        " with other outputs than the other inputs that output feeds; wires "
                        "on the grid join them all");
            }
        }
        return it->second;
    }

    int OutputNet(const LdNode& node) const {
        const auto it = outputNet_.find(node.localId);
        if (node.output) {
            if (it != outputNet_.end()) {
                throw PlcopenRefusal(node.localId,
                                     "it passes power on from an output, which "
                                     "ends a line on the grid");
            }
            return kRightNet;
        }
        if (it == outputNet_.end())
            throw PlcopenRefusal(node.localId, "its output is connected to nothing");
        return it->second;
    }

    const std::vector<LdNode>& nodes_;
    std::set<long long> ids_;
    std::map<std::vector<long long>, int> nets_;
    std::map<long long, int> outputNet_;
};

// Merges every set of edges between the same two nets (the rungs, rail to rail, apart).
bool MergeParallel(std::vector<Edge>& edges) {
    std::map<std::pair<int, int>, size_t> first;
    bool merged = false;
    for (size_t i = 0; i < edges.size(); ++i) {
        Edge& e = edges[i];
        if (!e.alive || (e.from == kLeftNet && e.to == kRightNet))
            continue;
        const auto [it, fresh] = first.emplace(std::pair(e.from, e.to), i);
        if (fresh)
            continue;
        Edge& kept = edges[it->second];
        kept.group = Join(Group::Type::Parallel, std::move(kept.group), std::move(e.group));
        e.alive = false;
        merged = true;
    }
    return merged;
}

// Merges the two edges at every net with one edge in and one out; an edge merged once waits
// for the next pass.
bool MergeSeries(std::vector<Edge>& edges) {
    std::map<int, std::vector<size_t>> in;
    std::map<int, std::vector<size_t>> out;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].alive)
            continue;
        in[edges[i].to].push_back(i);
        out[edges[i].from].push_back(i);
    }
    std::vector<bool> touched(edges.size(), false);
    bool merged = false;
    for (const auto& [net, arriving] : in) {
        const auto leaving = out.find(net);
        if (net == kRightNet || arriving.size() != 1 || leaving == out.end() ||
            leaving->second.size() != 1)
            continue;
        const size_t a = arriving.front();
        const size_t b = leaving->second.front();
        if (a == b || touched[a] || touched[b])
            continue;
        edges[a].group =
            Join(Group::Type::Series, std::move(edges[a].group), std::move(edges[b].group));
        edges[a].to = edges[b].to;
        edges[b].alive = false;
        touched[a] = touched[b] = true;
        merged = true;
    }
    return merged;
}

// The rungs, each a group from the left rail to the right one, in the order of their tops.
std::vector<Group> Rungs(std::vector<Edge> edges) {
    for (bool merged = true; merged;) {
        const bool parallel = MergeParallel(edges);
        const bool series = MergeSeries(edges);
        merged = parallel || series;
    }
    std::vector<Group> rungs;
    for (Edge& e : edges) {
        if (!e.alive)
            continue;
        if (e.from != kLeftNet || e.to != kRightNet) {
            throw PlcopenRefusal(FirstLeaf(e.group),
                                 "the network is no series-parallel rung: its branches cross "
                                 "between groups, which lines and links cannot draw");
        }
        rungs.push_back(std::move(e.group));
    }
    std::stable_sort(rungs.begin(), rungs.end(), Before);
    return rungs;
}

int Width(const Group& g) {
    int w = 0;
    for (const Group& item : g.items)
        w = g.type == Group::Type::Series ? w + Width(item) : std::max(w, Width(item));
    return g.type == Group::Type::Leaf ? 1 : w;
}

int Height(const Group& g) {
    int h = 0;
    for (const Group& item : g.items)
        h = g.type == Group::Type::Parallel ? h + Height(item) : std::max(h, Height(item));
    return g.type == Group::Type::Leaf ? 1 : h;
}

class Painter {
public:
    LdLayout Paint(const std::vector<Group>& rungs) {
        int row = 0;
        for (const Group& rung : rungs) {
            PlaceRung(rung, row, 0);
            row += Height(rung);
        }
        return std::move(layout_);
    }

private:
    GridCell& At(int row, int col) {
        while (layout_.wires.size() <= static_cast<size_t>(row))
            layout_.wires.emplace_back(static_cast<size_t>(ColumnCount));
        return layout_.wires[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }

    void Line(int row, int from, int to) {
        for (int c = from; c < to; ++c)
            At(row, c).kind = ElementKind::HorizontalLine;
    }

    void Links(int col, int fromRow, int toRow) {
        if (col < 0)
            return;
        for (int r = fromRow; r <= toRow; ++r)
            At(r, col).link = true;
    }

    void PlaceLeaf(const Group& g, int row, int col) {
        At(row, col);
        layout_.at[g.localId] = {row, col};
    }

    void PlaceCondition(const Group& g, int row, int col) {
        if (g.type == Group::Type::Leaf) {
            if (col > LastConditionCol()) {
                throw PlcopenRefusal(g.localId,
                                     "more than " + std::to_string(LastConditionCol() + 1) +
                                         " elements in series before an output: it would stand "
                                         "in column " +
                                         std::to_string(col + 1));
            }
            PlaceLeaf(g, row, col);
            return;
        }
        if (g.type == Group::Type::Series) {
            for (const Group& item : g.items) {
                PlaceCondition(item, row, col);
                col += Width(item);
            }
            return;
        }
        const int width = Width(g);
        int r = row;
        for (size_t i = 0; i < g.items.size(); ++i) {
            const Group& branch = g.items[i];
            PlaceCondition(branch, r, col);
            Line(r, col + Width(branch), col + width);
            if (i > 0) {
                Links(col + width - 1, row + 1, r);
                Links(col - 1, row + 1, r);
            }
            r += Height(branch);
        }
    }

    // A group that ends in outputs, from column col of the line.
    void PlaceRung(const Group& g, int row, int col) {
        if (g.type == Group::Type::Leaf) {
            if (!g.output)
                throw PlcopenRefusal(g.localId, "its output is connected to nothing");
            Line(row, col, ColumnCount - 1);
            PlaceLeaf(g, row, ColumnCount - 1);
            return;
        }
        if (g.type == Group::Type::Series) {
            for (size_t i = 0; i + 1 < g.items.size(); ++i) {
                PlaceCondition(g.items[i], row, col);
                col += Width(g.items[i]);
            }
            PlaceRung(g.items.back(), row, std::min(col, ColumnCount - 1));
            return;
        }
        int r = row;
        for (size_t i = 0; i < g.items.size(); ++i) {
            PlaceRung(g.items[i], r, col);
            if (i > 0)
                Links(col - 1, row + 1, r);
            r += RungHeight(g.items[i]);
        }
    }

    static int RungHeight(const Group& g) {
        if (g.type != Group::Type::Series)
            return g.type == Group::Type::Leaf ? 1 : Height(g);
        int h = 0;
        for (const Group& item : g.items)
            h = std::max(h, &item == &g.items.back() ? RungHeight(item) : Height(item));
        return h;
    }

    LdLayout layout_;
};

}  // namespace

LdLayout LayOutNetwork(const std::vector<LdNode>& nodes) {
    NetBuilder nets(nodes);
    return Painter().Paint(Rungs(nets.Edges()));
}

}  // namespace vornlet
