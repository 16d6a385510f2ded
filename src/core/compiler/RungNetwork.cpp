// Builds the junction graph of a rung, prunes what leads nowhere, and reduces the rest by
// series and parallel steps to a tree of shared paths; what cannot be reduced is a bridge.
#include "core/compiler/RungNetwork.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>

#include "core/compiler/StatementTable.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// What a cell is to the network: a conducting cell is an edge, an output ends a path.
enum class CellRole : uint8_t { None, Edge, Output };

// What each element kind is to the network, and how many operands a contact of it carries.
struct KindRole {
    CellRole role = CellRole::None;
    uint8_t operands = 0;
};
// One slot per row of the kinds' table and a last one, no role, for a kind outside it, which
// is no element and plays no part.
constexpr std::array<KindRole, kElementKinds.size() + 1> MakeKindRoles() {
    std::array<KindRole, kElementKinds.size() + 1> roles{};
    for (const ElementTraits& traits : kElementKinds) {
        const ElementKind kind = traits.kind;
        KindRole& role = roles[RowOfKind(kind)];
        role.role = Conducts(kind)   ? CellRole::Edge
                    : IsOutput(kind) ? CellRole::Output
                                     : CellRole::None;
        if (IsCondition(kind))
            role.operands = traits.statements.operandCount;
    }
    return roles;
}
inline constexpr std::array<KindRole, kElementKinds.size() + 1> kRoleOfKind = MakeKindRoles();

KindRole RoleOfKind(ElementKind kind) {
    return kRoleOfKind[RowOfKind(kind)];
}

// What the network keeps of every cell: its kind, which the check of unreached outputs reads.
struct NetCell {
    ElementKind kind = ElementKind::Empty;
};

// The instruction line of an output cell, as series translation writes it, in words.
void WriteOutputLine(const Cell& cell, std::string& line) {
    const InstructionWords words = CellInstructionWords(
        cell.Kind(), false, [&cell](size_t k) { return cell.OperandOrEmpty(k); });
    JoinWordsInto(line, std::span(words.words.data(), words.count));
}

// The operands of a contact or compare, count of them joined as JoinWords joins words (the
// empty ones left out); nothing for a line or an INV, whose operand fields nobody reads.
void WriteContactOperands(const Cell& cell, size_t count, std::string& operands) {
    const std::string_view first = cell.OperandOrEmpty(0);
    if (count == 1) {
        operands.assign(first);
        return;
    }
    if (count == 2 && (first.empty() || cell.OperandOrEmpty(1).empty())) {
        operands.assign(first.empty() ? cell.OperandOrEmpty(1) : first);
        return;
    }
    std::array<std::string_view, Cell::kStoredOperands> op;
    count = std::min(op.size(), count);
    for (size_t k = 0; k < count; ++k)
        op[k] = cell.OperandOrEmpty(k);
    JoinWordsInto(operands, std::span(op.data(), count));
}

// Union-find over a buffer the caller keeps.
class UnionFind {
public:
    UnionFind(std::vector<int>& parent, int n) : parent_(parent) {
        parent_.resize(static_cast<size_t>(n));
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    int Find(int x) {
        while (parent_[static_cast<size_t>(x)] != x) {
            x = parent_[static_cast<size_t>(x)] =
                parent_[static_cast<size_t>(parent_[static_cast<size_t>(x)])];
        }
        return x;
    }
    void Join(int a, int b) { parent_[static_cast<size_t>(Find(a))] = Find(b); }

private:
    std::vector<int>& parent_;
};

// The items of the reduced paths, each path a list linked in series order, so that a series
// step joins two paths without moving an item; the tree's paths are written out once at the
// end.
struct PathList {
    int head = -1;
    int tail = -1;
};

struct PathItem {
    NetItem::Type type = NetItem::Type::Contact;
    int edge = -1;  // the drawn cell of a contact or INV (index into RungNetwork::edges)
    int row = 0;
    int col = 0;
    int next = -1;      // the next item of its path
    int branches = -1;  // a parallel's first branch (index into PathPool::branches)
};

struct BranchLink {
    PathList path;
    int next = -1;
};

// The elements a rung's tree no longer needs, kept with their buffers for the next rung's:
// a tree is written over the one before, so that a compile allocates for it only while its
// rungs grow.
template <typename T>
class Spares {
public:
    void Resize(std::vector<T>& v, size_t n) {
        if (v.size() != n)
            Move(v, n);
    }

private:
    void Move(std::vector<T>& v, size_t n) {
        while (v.size() > n) {
            spare_.push_back(std::move(v.back()));
            v.pop_back();
        }
        while (v.size() < n) {
            if (spare_.empty()) {
                v.emplace_back();
            } else {
                v.push_back(std::move(spare_.back()));
                spare_.pop_back();
            }
        }
    }

    std::vector<T> spare_;
};

struct TreeSpares {
    Spares<ForkNode> forks;
    Spares<NetSeries> series;
    Spares<NetItem> items;
};

class PathPool {
public:
    void Clear() {
        items_.clear();
        branches_.clear();
    }

    PathList Single(const PathItem& item) {
        items_.push_back(item);
        const int at = static_cast<int>(items_.size()) - 1;
        return {at, at};
    }

    void Append(PathList& to, PathList tail) {
        if (tail.head < 0)
            return;
        if (to.head < 0) {
            to = tail;
            return;
        }
        items_[static_cast<size_t>(to.tail)].next = tail.head;
        to.tail = tail.tail;
    }

    // A parallel item; its branches are added in order with AddBranch.
    PathList Parallel(int row, int col) {
        return Single({NetItem::Type::Parallel, -1, row, col, -1, -1});
    }
    void AddBranch(PathList parallel, PathList branch, int& lastBranch) {
        branches_.push_back({branch, -1});
        const int at = static_cast<int>(branches_.size()) - 1;
        if (lastBranch < 0)
            items_[static_cast<size_t>(parallel.head)].branches = at;
        else
            branches_[static_cast<size_t>(lastBranch)].next = at;
        lastBranch = at;
    }

    // Writes the path into series, reusing the buffers series and the spares hold.
    void WriteSeries(PathList path, const std::vector<NetEdge>& edges, TreeSpares& spares,
                     NetSeries& series) const {
        size_t count = 0;
        for (int i = path.head; i >= 0; i = items_[static_cast<size_t>(i)].next)
            ++count;
        spares.items.Resize(series, count);
        size_t k = 0;
        for (int i = path.head; i >= 0; i = items_[static_cast<size_t>(i)].next) {
            const PathItem& from = items_[static_cast<size_t>(i)];
            NetItem& item = series[k++];
            item.type = from.type;
            item.row = from.row;
            item.col = from.col;
            if (from.type != NetItem::Type::Parallel) {
                const NetEdge& e = edges[static_cast<size_t>(from.edge)];
                item.kind = e.kind;
                item.operands = e.operands;
                spares.series.Resize(item.branches, 0);
                continue;
            }
            item.kind = ElementKind::Empty;
            item.operands.clear();
            size_t branchCount = 0;
            for (int b = from.branches; b >= 0; b = branches_[static_cast<size_t>(b)].next)
                ++branchCount;
            spares.series.Resize(item.branches, branchCount);
            size_t n = 0;
            for (int b = from.branches; b >= 0; b = branches_[static_cast<size_t>(b)].next) {
                WriteSeries(branches_[static_cast<size_t>(b)].path, edges, spares,
                            item.branches[n++]);
            }
        }
    }

private:
    std::vector<PathItem> items_;
    std::vector<BranchLink> branches_;
};

// A reduced edge of the network: a series path between two nodes.
struct PathEdge {
    int from = 0;
    int to = 0;
    PathList path;
    int row = 0;
    int col = 0;
    bool alive = true;
};

// The working state of one reduction, kept from rung to rung.
// What the reduction knows of a node, kept up to date by each step.
struct ReducerNode {
    int in = 0;        // alive edges into the node
    int out = 0;       // alive edges out of it
    int inEdge = -1;   // the one edge in, where in is 1
    int outEdge = -1;  // the one edge out, where out is 1
    int head = -1;     // a parallel pass: its first alive in-edge, in index order
    int tail = -1;
    int mark = 0;         // the pass that last took the node up as a candidate
    bool merged = false;  // a series step joined its two sides through it
};

// The working state of one reduction, kept from rung to rung.
struct ReducerBuffers {
    std::vector<PathEdge> edges;
    PathPool pool;
    std::vector<ReducerNode> nodes;
    std::vector<int> alive;
    std::vector<int> nextIn;   // per edge: the next alive in-edge of its node
    std::vector<int> grouped;  // per edge: the parallel pass that put it in a group
    int passes = 0;            // the parallel passes so far
    std::vector<size_t> group;
    std::vector<int> parallelAt;  // nodes a parallel pass may find a group at
    std::vector<int> seriesAt;    // nodes a series pass may join through
    std::vector<int> inCount;
    std::vector<int> firstChild;  // per node: the first of its alive edges in childEdges
    std::vector<int> childEdges;
    std::vector<int> outputIds;  // 0 .. the network's output count - 1
    std::vector<int> firstOutput;
    std::vector<int> nodeOutputs;
};

// Groups the ids (ascending) by key: the ids of key k are ids[offsets[k]] ..
// ids[offsets[k+1]-1], in ascending order.
template <typename Ids, typename Key>
void GroupBy(int keyCount, const Ids& from, const Key& key, std::vector<int>& offsets,
             std::vector<int>& ids) {
    offsets.assign(static_cast<size_t>(keyCount) + 1, 0);
    int* const offset = offsets.data();
    for (const int i : from)
        ++offset[key(i) + 1];
    std::partial_sum(offset, offset + keyCount + 1, offset);
    ids.resize(static_cast<size_t>(offset[keyCount]));
    // Each group's offset is advanced while it is filled, then every offset moved back.
    int* const id = ids.data();
    for (const int i : from)
        id[offset[key(i)]++] = i;
    std::copy_backward(offset, offset + keyCount, offset + keyCount + 1);
    offset[0] = 0;
}

class Reducer {
public:
    // The buffers' edges are the network's; hasOutput marks the nodes that feed an output.
    Reducer(int nodeCount, const std::vector<char>& hasOutput, ReducerBuffers& buffers)
        : nodeCount_(nodeCount),
          hasOutput_(hasOutput),
          b_(buffers),
          edges_(buffers.edges),
          alive_(buffers.alive),
          nodes_(buffers.nodes) {
        nodes_.assign(static_cast<size_t>(nodeCount), ReducerNode{});
        alive_.resize(edges_.size());
        size_t alive = 0;
        b_.parallelAt.clear();
        for (size_t i = 0; i < edges_.size(); ++i) {
            const PathEdge& e = edges_[i];
            if (!e.alive)
                continue;
            const int id = static_cast<int>(i);
            alive_[alive++] = id;
            ReducerNode& to = nodes_[static_cast<size_t>(e.to)];
            ReducerNode& from = nodes_[static_cast<size_t>(e.from)];
            if (++to.in == 2)
                b_.parallelAt.push_back(e.to);
            to.inEdge = id;
            ++from.out;
            from.outEdge = id;
        }
        alive_.resize(alive);
        // Parallel passes are counted over the reader's life, so that the marks of the rungs
        // before never equal this rung's passes.
        if (b_.passes > std::numeric_limits<int>::max() - nodeCount - 1) {
            b_.passes = 0;
            b_.grouped.assign(b_.grouped.size(), 0);
        }
        b_.grouped.resize(edges_.size());
    }

    // Parallel steps, then series steps, until neither changes anything. Each pass looks only
    // where the steps before it changed something: at the start, a parallel group can only
    // be at a node with two edges in, and any node may be joined through. A series pass leaves
    // no node it could join through (joining through one node changes no other node's
    // counts), so later ones look only at the ends of what the parallel pass before merged; a
    // parallel pass merges every group there is, so later ones look only where a joined edge
    // now leads to a node with two edges in.
    void Reduce() {
        b_.seriesAt.resize(static_cast<size_t>(nodeCount_ - 1));
        std::iota(b_.seriesAt.begin(), b_.seriesAt.end(), 1);
        for (bool first = true;; first = false) {
            const bool parallel = MergeParallel();
            if (!parallel && !first)
                return;
            if (parallel)
                DropDead();
            if (!MergeSeries() && !parallel)
                return;
            DropDead();
        }
    }

    // The node fed from two sides, where the network is no tree; -1 when it is one.
    int BridgeNode() const {
        const bool anyTwice = std::any_of(alive_.begin(), alive_.end(), [this](int i) {
            return nodes_[static_cast<size_t>(edges_[static_cast<size_t>(i)].to)].in > 1;
        });
        if (!anyTwice)
            return -1;
        std::vector<int>& in = b_.inCount;
        in.assign(static_cast<size_t>(nodeCount_), 0);
        for (const int i : alive_) {
            const int to = edges_[static_cast<size_t>(i)].to;
            if (++in[static_cast<size_t>(to)] > 1)
                return to;
        }
        return -1;
    }

    // The alive edges, their paths left out.
    std::vector<PathEdge> AliveEdges() const {
        std::vector<PathEdge> alive;
        for (const int i : alive_) {
            const PathEdge& e = edges_[static_cast<size_t>(i)];
            alive.push_back({e.from, e.to, {}, e.row, e.col, true});
        }
        return alive;
    }

    // Whether a series step removed the node: it lay inside a path of the reduced network.
    bool Merged(int node) const { return nodes_[static_cast<size_t>(node)].merged; }

    // Writes the tree over root, reusing the buffers root and the spares hold.
    void WriteTree(const RungNetwork& net, TreeSpares& spares, ForkNode& root) {
        GroupBy(
            nodeCount_, alive_, [this](int i) { return edges_[static_cast<size_t>(i)].from; },
            b_.firstChild, b_.childEdges);
        b_.outputIds.resize(net.outputs.size());
        std::iota(b_.outputIds.begin(), b_.outputIds.end(), 0);
        GroupBy(
            nodeCount_, b_.outputIds,
            [&net](int i) { return net.outputs[static_cast<size_t>(i)].node; }, b_.firstOutput,
            b_.nodeOutputs);
        spares.items.Resize(root.path, 0);
        Fork(0, net, spares, root);
    }

private:
    void Fork(int node, const RungNetwork& net, TreeSpares& spares, ForkNode& fork) const {
        const auto n = static_cast<size_t>(node);
        fork.outputs.assign(b_.nodeOutputs.begin() + b_.firstOutput[n],
                            b_.nodeOutputs.begin() + b_.firstOutput[n + 1]);
        const int first = b_.firstChild[n];
        spares.forks.Resize(fork.children, static_cast<size_t>(b_.firstChild[n + 1] - first));
        for (size_t k = 0; k < fork.children.size(); ++k) {
            const auto id = static_cast<size_t>(b_.childEdges[static_cast<size_t>(first) + k]);
            const PathEdge& e = edges_[id];
            ForkNode& child = fork.children[k];
            b_.pool.WriteSeries(e.path, net.edges, spares, child.path);
            Fork(e.to, net, spares, child);
        }
    }

    // Every group of alive edges with the same two ends merged into one, each group's edges
    // in index order. Groups are disjoint, so the order they are merged in is free.
    bool MergeParallel() {
        if (b_.parallelAt.empty())
            return false;
        const int pass = ++b_.passes;
        for (const int v : b_.parallelAt) {
            ReducerNode& node = nodes_[static_cast<size_t>(v)];
            node.mark = pass;
            node.head = node.tail = -1;
        }
        // The in-edges of each node looked at, in index order.
        b_.nextIn.resize(edges_.size());
        for (const int i : alive_) {
            ReducerNode& node = nodes_[static_cast<size_t>(edges_[static_cast<size_t>(i)].to)];
            if (node.mark != pass)
                continue;
            b_.nextIn[static_cast<size_t>(i)] = -1;
            if (node.tail < 0)
                node.head = i;
            else
                b_.nextIn[static_cast<size_t>(node.tail)] = i;
            node.tail = i;
        }
        bool changed = false;
        for (const int v : b_.parallelAt) {
            for (int i = nodes_[static_cast<size_t>(v)].head; i >= 0;
                 i = b_.nextIn[static_cast<size_t>(i)]) {
                if (b_.grouped[static_cast<size_t>(i)] != pass && MergeFrom(i, pass))
                    changed = true;
            }
        }
        b_.parallelAt.clear();
        return changed;
    }

    // Merges edge first with the later in-edges of its node that leave the same node.
    bool MergeFrom(int first, int pass) {
        std::vector<size_t>& group = b_.group;
        group.assign(1, static_cast<size_t>(first));
        const int from = edges_[static_cast<size_t>(first)].from;
        for (int i = b_.nextIn[static_cast<size_t>(first)]; i >= 0;
             i = b_.nextIn[static_cast<size_t>(i)]) {
            if (edges_[static_cast<size_t>(i)].from == from) {
                b_.grouped[static_cast<size_t>(i)] = pass;
                group.push_back(static_cast<size_t>(i));
            }
        }
        if (group.size() < 2)
            return false;
        MergeGroup(group);
        return true;
    }

    void MergeGroup(std::span<size_t> ids) {
        std::sort(ids.begin(), ids.end(), [this](size_t a, size_t b) {
            return std::pair(edges_[a].row, edges_[a].col) <
                   std::pair(edges_[b].row, edges_[b].col);
        });
        PathEdge& kept = edges_[ids[0]];
        CountMerge(static_cast<int>(ids[0]), static_cast<int>(ids.size()));
        // Lines side by side are one line: only a branch with an element in it makes
        // a parallel.
        const bool onlyLines = std::all_of(ids.begin(), ids.end(),
                                           [this](size_t id) { return edges_[id].path.head < 0; });
        if (onlyLines) {
            for (const size_t id : ids)
                edges_[id].alive = id == ids[0];
            for (const size_t id : ids)
                kept.col = std::min(kept.col, edges_[id].col);
            return;
        }
        int col = edges_[ids[0]].col;
        for (const size_t id : ids)
            col = std::min(col, edges_[id].col);
        const PathList parallel = b_.pool.Parallel(edges_[ids[0]].row, col);
        int lastBranch = -1;
        for (const size_t id : ids) {
            b_.pool.AddBranch(parallel, edges_[id].path, lastBranch);
            edges_[id].alive = false;
        }
        kept.alive = true;
        kept.col = col;
        kept.path = parallel;
    }

    // A group of count edges became the one edge kept: both its ends lose the others, and
    // the next series pass looks at both.
    void CountMerge(int kept, int count) {
        const PathEdge& e = edges_[static_cast<size_t>(kept)];
        ReducerNode& from = nodes_[static_cast<size_t>(e.from)];
        ReducerNode& to = nodes_[static_cast<size_t>(e.to)];
        from.out -= count - 1;
        to.in -= count - 1;
        if (from.out == 1)
            from.outEdge = kept;
        if (to.in == 1)
            to.inEdge = kept;
        b_.seriesAt.push_back(e.from);
        b_.seriesAt.push_back(e.to);
    }

    // Joins through every node the pass looks at that has one edge in, one out and no output.
    // Joining through one node changes no other node's counts, so the order is free.
    bool MergeSeries() {
        bool changed = false;
        for (const int v : b_.seriesAt) {
            const ReducerNode& node = nodes_[static_cast<size_t>(v)];
            if (v > 0 && node.in == 1 && node.out == 1 && !hasOutput_[static_cast<size_t>(v)]) {
                JoinThrough(static_cast<size_t>(v));
                changed = true;
            }
        }
        b_.seriesAt.clear();
        return changed;
    }

    // The series step through node v: its one edge in takes over the path of its one edge out.
    void JoinThrough(size_t v) {
        ReducerNode& node = nodes_[v];
        PathEdge& first = edges_[static_cast<size_t>(node.inEdge)];
        PathEdge& second = edges_[static_cast<size_t>(node.outEdge)];
        b_.pool.Append(first.path, second.path);
        first.row = std::min(first.row, second.row);
        first.col = std::min(first.col, second.col);
        first.to = second.to;
        second.alive = false;
        // The edge into the far end is now the joined one.
        ReducerNode& target = nodes_[static_cast<size_t>(second.to)];
        if (target.inEdge == node.outEdge)
            target.inEdge = node.inEdge;
        node.merged = true;
        node.in = node.out = 0;
        // The joined edge may now lie beside another edge into the far end.
        if (target.in > 1 && target.mark != -1) {
            target.mark = -1;
            b_.parallelAt.push_back(second.to);
        }
    }

    // Steps leave dead edges behind; the later passes walk the alive ones only.
    void DropDead() {
        std::erase_if(alive_, [this](int i) { return !edges_[static_cast<size_t>(i)].alive; });
    }

    int nodeCount_;
    const std::vector<char>& hasOutput_;
    ReducerBuffers& b_;
    std::vector<PathEdge>& edges_;
    std::vector<int>& alive_;  // the alive edges, in index order
    std::vector<ReducerNode>& nodes_;
};

}  // namespace

// What the reader keeps from rung to rung: each buffer is cleared, not freed, so that a
// compile allocates for the largest rung once.
struct RungNetworkReader::Buffers {
    RungNetwork net;     // the last rung's network, written over by the next
    ForkNode spareTree;  // the tree's buffers while a rung has none
    TreeSpares treeSpares;
    std::vector<CellRow> parsed;  // rows read from text
    std::vector<NetCell> cells;   // row * ColumnCount + col
    // Per junction: the topmost junction of the column of links it hangs in, which stands
    // for all of them; links join only vertical neighbours, so no union-find is needed.
    std::vector<int> root;
    std::vector<int> id;  // node of each junction's root, or -1
    std::vector<int> nodeColumn;
    std::vector<char> fromRail;
    std::vector<char> hasOutput;
    std::vector<char> toOutput;
    std::vector<char> used;    // per drawn edge: on a path from the rail to an output
    std::vector<char> passed;  // Reach
    ReducerBuffers reducer;
    // BackflowThroughLines
    std::vector<int> joined;  // union-find over the nodes
    std::vector<char> onPath;
    std::vector<int> touched;
};

namespace {

using Buffers = RungNetworkReader::Buffers;

struct Graph {
    RungNetwork& net;
    const Buffers& b;

    const NetCell& CellAt(int row, int col) const {
        return b.cells[static_cast<size_t>(row * ColumnCount + col)];
    }
    // The node of the junction at the right edge of (row, col); the rail for col -1; -1 for
    // a junction that no cell touches.
    int NodeAt(int row, int col) const {
        if (col < 0)
            return 0;
        return b.id[static_cast<size_t>(b.root[static_cast<size_t>(row * ColumnCount + col)])];
    }
};

// Starts the reader's network afresh, keeping its buffers.
void StartNetwork(RungNetwork& net, int firstRow) {
    net.firstRow = firstRow;
    net.nodeCount = 1;
    net.everyCellUsed = false;
    net.unusedContacts = 0;
    net.fault.reset();
    net.backflow.reset();
}

// Element k of a list the reader keeps, added when the list is not that long yet.
template <typename T>
T& Slot(std::vector<T>& list, size_t k) {
    if (k == list.size())
        list.emplace_back();
    return list[k];
}

// Reads the cells in line order, so that a damaged cell fails at the first one that cannot be
// read, and draws the graph on the way. A junction's root is found as its cell is read: a link
// joins the right junction of its cell to the one above. Nodes are numbered in the order the
// cells first touch them.
Graph BuildGraph(std::span<const CellRow> rows, int firstRow, Buffers& b) {
    RungNetwork& net = b.net;
    StartNetwork(net, firstRow);
    const auto columns = static_cast<size_t>(ColumnCount);
    const size_t junctions = rows.size() * columns;
    b.cells.resize(junctions);
    b.root.resize(junctions);
    b.id.assign(junctions, -1);
    // Each node's column, written as it is numbered: there are at most as many nodes as
    // junctions, and the rail; and one slot more for the write past the last node below.
    b.nodeColumn.resize(junctions + 2);
    // Raw pointers, since the byte-wide stores below could otherwise alias the vectors' own.
    NetCell* const cells = b.cells.data();
    int* const root = b.root.data();
    int* const id = b.id.data();
    int* const column = b.nodeColumn.data();
    column[0] = -1;
    int nodeCount = 1;
    // Without a branch, since whether a junction is new follows no pattern: the column is
    // written to the next free slot either way, and kept only when the node is new.
    const auto node =
        [ root, id, column, &nodeCount ](size_t j, int c) __attribute__((always_inline)) {
        int& n = id[root[j]];
        const bool fresh = n < 0;
        column[nodeCount] = c;
        n = fresh ? nodeCount : n;
        nodeCount += fresh ? 1 : 0;
        return n;
    };
    size_t edges = 0;
    size_t outputs = 0;
    size_t links = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const CellRow& row = rows[r];
        const size_t present = std::min(row.Size(), columns);
        const auto line = static_cast<int>(r);
        for (size_t c = 0; c < present; ++c) {
            const Cell& drawn = row[c];
            const size_t j = r * columns + c;
            const ElementKind kind = drawn.Kind();
            const bool link = drawn.HasLink();
            const KindRole role = RoleOfKind(kind);
            cells[j] = {kind};
            const bool joins = link && r > 0;
            // Read either way, so that the choice is a select rather than a branch.
            const int above = root[r > 0 ? j - columns : j];
            root[j] = joins ? above : static_cast<int>(j);
            const int col = static_cast<int>(c);
            if (joins)
                Slot(net.links, links++) = {line, col, node(j, col)};
            if (role.role == CellRole::Edge) {
                const int from = c == 0 ? 0 : node(j - 1, col - 1);
                const int to = node(j, col);
                NetEdge& e = Slot(net.edges, edges++);
                e.from = from;
                e.to = to;
                e.kind = kind;
                WriteContactOperands(drawn, role.operands, e.operands);
                e.row = line;
                e.col = col;
            } else if (role.role == CellRole::Output) {
                const int from = c == 0 ? 0 : node(j - 1, col - 1);
                NetOutput& out = Slot(net.outputs, outputs++);
                WriteOutputLine(drawn, out.line);
                out.row = line;
                out.col = col;
                out.node = from;
            }
        }
        if (present < columns)
            row.At(static_cast<long long>(present));  // the list-index error of a short row
    }
    net.nodeCount = nodeCount;
    net.nodeColumn.assign(column, column + nodeCount);
    net.edges.resize(edges);
    net.outputs.resize(outputs);
    net.links.resize(links);
    return Graph{net, b};
}

// Marks what the marked nodes reach, along the edges or against them. The edges run rightwards
// in line order, so a sweep in that order (against them: in the reverse order) settles all but
// what links carry between lines; another sweep is needed only when a node is marked after an
// edge out of it was passed, unmarked.
void Reach(const RungNetwork& net, bool forward, std::vector<char>& seenNodes,
           std::vector<char>& passedNodes) {
    // Raw pointers, since the byte-wide stores could otherwise alias the vectors' own.
    char* const seen = seenNodes.data();
    passedNodes.resize(seenNodes.size());
    char* const passed = passedNodes.data();
    bool again = true;
    const auto step = [seen, passed, &again, forward](const NetEdge& e) {
        const auto a = static_cast<size_t>(forward ? e.from : e.to);
        const auto b = static_cast<size_t>(forward ? e.to : e.from);
        if (!seen[a]) {
            passed[a] = 1;
            return;
        }
        if (seen[b])
            return;
        seen[b] = 1;
        again = again || passed[b] != 0;
    };
    const NetEdge* const first = net.edges.data();
    const NetEdge* const last = first + net.edges.size();
    while (again) {
        again = false;
        std::fill(passed, passed + seenNodes.size(), 0);
        if (forward) {
            for (const NetEdge* e = first; e != last; ++e)
                step(*e);
        } else {
            for (const NetEdge* e = last; e != first;)
                step(*--e);
        }
    }
}

bool Reached(const std::vector<char>& seen, int node) {
    return node >= 0 && seen[static_cast<size_t>(node)] != 0;
}

// Why power from the rail does not reach the output: the last cell of its line, going right,
// that power reaches from the left. That cell passes no power on, since the output would
// otherwise be reached, so it is the first gap power meets on its way to the output.
RungFault UnreachedOutput(const Graph& g, const std::vector<char>& fromRail, const NetOutput& out) {
    const RungNetwork& net = g.net;
    int gap = 0;
    for (int c = out.col - 1; c > 0; --c) {
        if (Reached(fromRail, g.NodeAt(out.row, c - 1))) {
            gap = c;
            break;
        }
    }
    const auto drawn = [&g, &out](int c) {
        return g.CellAt(out.row, c).kind != ElementKind::Empty;
    };
    bool drawnAfter = false;  // anything drawn between the gap and the output
    for (int c = gap + 1; c < out.col; ++c)
        drawnAfter = drawnAfter || drawn(c);
    const ElementKind kind = g.CellAt(out.row, gap).kind;
    if (IsOutput(kind)) {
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
    const std::string cell = kind == ElementKind::Empty
                                 ? "the empty cell in " + column
                                 : "the cell in " + column + ", which conducts nothing,";
    return {"line " + std::to_string(net.firstRow + out.row + 1) + " has a gap: " + cell +
                " opens the path to its output",
            out.row, gap};
}

// Lines on no path from the rail to an output that join two points of the used network: power
// can flow through them backwards from one branch into another.
std::optional<RungFault> BackflowThroughLines(const RungNetwork& net,
                                              const std::vector<PathEdge>& alive,
                                              const std::vector<char>& used, Buffers& b) {
    if (std::find(used.begin(), used.end(), 0) == used.end())
        return std::nullopt;
    UnionFind joined(b.joined, net.nodeCount);
    const NetEdge* first = nullptr;
    std::vector<char>& isUsed = b.onPath;
    isUsed.assign(static_cast<size_t>(net.nodeCount), 0);
    for (const auto& e : alive) {
        isUsed[static_cast<size_t>(e.from)] = 1;
        isUsed[static_cast<size_t>(e.to)] = 1;
    }
    for (size_t i = 0; i < net.edges.size(); ++i) {
        if (used[i])
            continue;
        joined.Join(net.edges[i].from, net.edges[i].to);
    }
    // The used point each group of unused lines touches first; a second one is a backflow.
    std::vector<int>& touched = b.touched;
    touched.assign(static_cast<size_t>(net.nodeCount), -1);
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

ConditionKey ContactConditionKey(ElementKind kind, std::string_view operands) {
    return {ConditionFamily(kind), std::string(operands)};
}

size_t ConditionKeyHash::operator()(const ConditionKey& key) const {
    return std::hash<std::string_view>()(key.operands) * 31 + static_cast<size_t>(key.family);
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
        if (e.kind != ElementKind::HorizontalLine)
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
    ReducerBuffers buffers;
    buffers.edges = std::move(edges);
    const std::vector<char> noOutput(static_cast<size_t>(net.nodeCount), 0);
    Reducer withoutOutputs(net.nodeCount, noOutput, buffers);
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
    const auto link = std::find_if(net.links.begin(), net.links.end(),
                                   [bridge](const NetLink& l) { return l.node == bridge; });
    if (link == net.links.end())
        return {"a link crosses between branches (a bridge)", -1, -1};
    const int row = link->row;
    const int col = link->col;
    return {"the link in " + CellPlace(net, row, col) + " crosses between branches (a bridge)", row,
            col};
}

}  // namespace

namespace {

// A rung without a tree keeps the last tree's buffers aside for the next one.
void KeepTreeBuffers(Buffers& b) {
    if (!b.net.tree)
        return;
    b.spareTree = std::move(*b.net.tree);
    b.net.tree.reset();
}

// Marks the nodes power from the rail reaches, the nodes that feed a reached output, and the
// nodes from which power reaches one of those.
void MarkPowerPaths(const RungNetwork& net, Buffers& b) {
    const auto n = static_cast<size_t>(net.nodeCount);
    b.fromRail.assign(n, 0);
    b.fromRail[0] = 1;
    Reach(net, true, b.fromRail, b.passed);
    b.hasOutput.assign(n, 0);
    for (const auto& out : net.outputs) {
        if (b.fromRail[static_cast<size_t>(out.node)])
            b.hasOutput[static_cast<size_t>(out.node)] = 1;
    }
    b.toOutput = b.hasOutput;
    Reach(net, false, b.toOutput, b.passed);
}

// A rung without outputs, or the first output power does not reach.
std::optional<RungFault> OutputFault(const Graph& g) {
    std::optional<RungFault> fault = NoOutput(g.net);
    for (const auto& out : g.net.outputs) {
        if (!fault && !g.b.fromRail[static_cast<size_t>(out.node)])
            fault = UnreachedOutput(g, g.b.fromRail, out);
    }
    return fault;
}

// The edges on a path from the rail to an output become the reducer's, each contact and INV
// a path of one item; the others are counted, and the first contact or INV among them is the
// fault when there is none yet.
void TakeUsedEdges(RungNetwork& net, Buffers& b, std::optional<RungFault>& fault) {
    ReducerBuffers& rb = b.reducer;
    rb.edges.clear();
    rb.pool.Clear();
    b.used.assign(net.edges.size(), 0);
    const char* const fromRail = b.fromRail.data();
    const char* const toOutput = b.toOutput.data();
    char* const used = b.used.data();
    for (size_t i = 0; i < net.edges.size(); ++i) {
        const NetEdge& e = net.edges[i];
        const bool isLine = e.kind == ElementKind::HorizontalLine;
        if (fromRail[static_cast<size_t>(e.from)] && toOutput[static_cast<size_t>(e.to)]) {
            used[i] = 1;
            PathEdge& pe = rb.edges.emplace_back(PathEdge{e.from, e.to, {}, e.row, e.col, true});
            if (!isLine) {
                const auto type =
                    e.kind == ElementKind::Inverter ? NetItem::Type::Inv : NetItem::Type::Contact;
                pe.path = rb.pool.Single({type, static_cast<int>(i), e.row, e.col, -1, -1});
            }
        } else if (!isLine) {
            ++net.unusedContacts;
            if (fault)
                continue;
            const std::string place = CellPlace(net, e.row, e.col);
            fault = b.fromRail[static_cast<size_t>(e.from)]
                        ? RungFault{"the element in " + place + " reaches no output", e.row, e.col}
                        : RungFault{"no path from the rail reaches the element in " + place, e.row,
                                    e.col};
        }
    }
}

const RungNetwork& Analyse(std::span<const CellRow> rows, int firstRow, Buffers& b) {
    const Graph g = BuildGraph(rows, firstRow, b);
    RungNetwork& net = g.net;
    MarkPowerPaths(net, b);
    std::optional<RungFault> fault = OutputFault(g);
    TakeUsedEdges(net, b, fault);
    const std::optional<RungFault> backflow = BackflowThroughLines(net, b.reducer.edges, b.used, b);
    Reducer reducer(net.nodeCount, b.hasOutput, b.reducer);
    reducer.Reduce();
    if (const int bridge = reducer.BridgeNode(); bridge >= 0) {
        if (!fault)
            fault = NoTreeFault(g, reducer, bridge);
        KeepTreeBuffers(b);
    } else {
        if (!net.tree)
            net.tree.emplace(std::move(b.spareTree));
        reducer.WriteTree(net, b.treeSpares, *net.tree);
        net.everyCellUsed = net.unusedContacts == 0 && !backflow;
        if (net.unusedContacts == 0)
            net.backflow = backflow;
    }
    net.fault = std::move(fault);
    return net;
}

}  // namespace

RungNetworkReader::RungNetworkReader() : buffers_(std::make_unique<Buffers>()) {}

RungNetworkReader::~RungNetworkReader() = default;

const RungNetwork& RungNetworkReader::Read(std::span<const CellRow> rows, int firstRow) {
    return Analyse(rows, firstRow, *buffers_);
}

const RungNetwork& RungNetworkReader::Read(std::span<const std::string> rows, int firstRow) {
    std::vector<CellRow>& parsed = buffers_->parsed;
    if (parsed.size() < rows.size())
        parsed.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        parsed[r].Parse(rows[r], static_cast<size_t>(ColumnCount));
    return Read(std::span<const CellRow>(parsed.data(), rows.size()), firstRow);
}

RungNetwork AnalyseRungNetwork(std::span<const std::string> rows, int firstRow) {
    RungNetworkReader reader;
    return reader.Read(rows, firstRow);
}

}  // namespace vornlet
