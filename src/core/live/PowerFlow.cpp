// Each rung is read once as the compiler's network; for every image its tree is evaluated as
// the rung's meaning (INV negates the result before it, a branch starts afresh and is ANDed
// with the power at its start), and the junctions take the power their cells bring from the
// left. MC zones are followed across rungs in sheet order.
#include "core/live/PowerFlow.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/codec/CellCodec.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungNetwork.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/StatementTable.h"
#include "core/device/InstructionSet.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {
namespace {

// How a contact reads the image.
struct Condition {
    Op op = Op::End;  // Ld, Ldi, Ldp, Ldf or LdCompare; End for a line or an INV
    Comparison comparison = Comparison::Equal;
    Operand a;
    Operand b;
};

Condition ConditionOf(const NetEdge& edge) {
    const StatementForms* forms = FormsOfKind(edge.kind);
    if (forms == nullptr)
        return {};
    std::vector<std::string_view> words = StatementWords(edge.operands);
    words.insert(words.begin(), forms->load);
    const StatementDecode decoded = DecodeStatement(words);
    if (!decoded.statement)
        return {};
    const Statement& s = *decoded.statement;
    return {s.op, s.comparison, s.operands[0], s.operands[1]};
}

int16_t ValueOf(const DeviceImage& image, const Operand& operand) {
    return operand.type == DeviceType::K ? static_cast<int16_t>(operand.value)
                                         : image.Word(operand.type, operand.value);
}

bool Holds(Comparison comparison, int16_t x, int16_t y) {
    return (OutcomesOf(comparison) & OutcomeOf(x, y)) != 0;
}

bool Passes(const Condition& c, const DeviceImage& now, const DeviceImage& before) {
    const auto bit = [&c](const DeviceImage& image) { return image.Bit(c.a.type, c.a.value); };
    switch (c.op) {
        case Op::Ld:
            return bit(now);
        case Op::Ldi:
            return !bit(now);
        case Op::Ldp:
            return bit(now) && !bit(before);
        case Op::Ldf:
            return !bit(now) && bit(before);
        case Op::LdCompare:
            return Holds(c.comparison, ValueOf(now, c.a), ValueOf(now, c.b));
        default:
            return false;
    }
}

// The MC or MCR an output cell holds, if any.
std::optional<Op> ZoneOp(const Cell& cell) {
    if (cell.Kind() != ElementKind::OutputInstruction)
        return std::nullopt;
    const InstructionRecord* record = FindInstruction(cell.OperandOrEmpty(0));
    if (record == nullptr || (record->op != Op::Mc && record->op != Op::Mcr))
        return std::nullopt;
    return record->op;
}

// The device bit an output coil drives, as the image holds it.
bool CoilDeviceOn(const Cell& cell, const DeviceImage& image) {
    const OperandParse parsed = ParseOperand(cell.OperandOrEmpty(0));
    if (!parsed.operand)
        return false;
    switch (parsed.operand->type) {
        case DeviceType::Y:
        case DeviceType::M:
        case DeviceType::S:
        case DeviceType::T:
        case DeviceType::C:
            return image.Bit(parsed.operand->type, parsed.operand->value);
        default:
            return false;
    }
}

}  // namespace

CellPower MonitoredPower(const CellPower& diagram, const Cell& cell, const DeviceImage& image,
                         bool runsListing) {
    const bool readable = cell.KindReadable();
    if (readable && cell.Kind() == ElementKind::Coil) {
        CellPower shown = runsListing ? diagram : CellPower{};
        shown.lit = CoilDeviceOn(cell, image);
        return shown;
    }
    if (runsListing)
        return diagram;
    if (readable && IsCondition(cell.Kind()))
        return {diagram.lit, false};
    return {};
}

std::vector<RungRows> SheetRungs() {
    SegmentRungs();
    std::vector<RungRows> rungs;
    rungs.reserve(RungRowRanges.size());
    for (const IndexRange range : RungRowRanges)
        rungs.push_back({range.first, range.last});
    return rungs;
}

// The MC zones of the sheet: each MC output opens one inside the zone open before it.
struct LiveDiagram::Zones {
    struct Zone {
        int rung = 0;
        int output = 0;  // its index among the rung's outputs
        int parent = -1;
    };
    // An MC (zone >= 0) or MCR (zone -1) at an output of a rung.
    struct Event {
        int rung = 0;
        int output = 0;
        int zone = -1;
    };
    std::vector<Zone> zones;
    std::vector<Event> events;     // in sheet order
    std::vector<int> openAtStart;  // per rung: the innermost open zone, -1 for none

    // The zone open at each output of the rung, in output order, as far as count outputs.
    std::vector<int> OpenAt(int rung, size_t count) const {
        std::vector<int> open(count, -1);
        auto e = std::lower_bound(events.begin(), events.end(), rung,
                                  [](const Event& ev, int r) { return ev.rung < r; });
        int current = openAtStart[static_cast<size_t>(rung)];
        for (size_t o = 0; o < count; ++o) {
            open[o] = current;
            for (; e != events.end() && e->rung == rung && e->output == static_cast<int>(o); ++e)
                current = e->zone >= 0 ? e->zone : Close(current);
        }
        return open;
    }

    int Close(int zone) const { return zone < 0 ? -1 : zones[static_cast<size_t>(zone)].parent; }
};

struct LiveDiagram::Rung {
    RungNetwork net;
    std::vector<Condition> conditions;  // per edge
    std::vector<int> edgeAt;            // per rung-relative cell: its edge, -1 for none
    std::vector<size_t> byColumn;       // edge indices, column by column
    std::vector<int> zoneAt;            // per output: the zone it lies in
    int firstRow = 0;
    uint64_t generation = 0;
    std::vector<uint8_t> closed;    // per edge
    std::vector<int8_t> right;      // per edge: the tree's power at its right end, -1 off the tree
    std::vector<uint8_t> node;      // per junction
    std::vector<uint8_t> outputOn;  // per output, within its zones
    std::vector<CellPower> cells;   // per rung-relative cell
};

namespace {

// The tree walk: acc is the logical result so far, gate the power that reaches the path's
// start from the rail (a branch starts afresh, but carries power only where its start does).
class TreeWalk {
public:
    TreeWalk(const std::vector<int>& edgeAt, const std::vector<uint8_t>& closed,
             std::vector<int8_t>& right, std::vector<uint8_t>& outputPower)
        : edgeAt_(edgeAt), closed_(closed), right_(right), outputPower_(outputPower) {}

    void Fork(const ForkNode& fork, bool power) {
        const bool here = Series(fork.path, power, true);
        for (const int o : fork.outputs)
            outputPower_[static_cast<size_t>(o)] = here;
        for (const ForkNode& child : fork.children)
            Fork(child, here);
    }

private:
    bool Series(const NetSeries& path, bool acc, bool gate) {
        for (const NetItem& item : path) {
            switch (item.type) {
                case NetItem::Type::Contact:
                    acc = acc && closed_[Edge(item)];
                    right_[Edge(item)] = gate && acc;
                    break;
                case NetItem::Type::Inv:
                    acc = !acc;
                    right_[Edge(item)] = gate && acc;
                    break;
                case NetItem::Type::Parallel: {
                    bool any = false;
                    for (const NetSeries& branch : item.branches)
                        any = Series(branch, true, gate && acc) || any;
                    acc = acc && any;
                    break;
                }
            }
        }
        return acc;
    }

    size_t Edge(const NetItem& item) const {
        return static_cast<size_t>(edgeAt_[static_cast<size_t>(item.row * ColumnCount + item.col)]);
    }

    const std::vector<int>& edgeAt_;
    const std::vector<uint8_t>& closed_;
    std::vector<int8_t>& right_;
    std::vector<uint8_t>& outputPower_;
};

}  // namespace

LiveDiagram::LiveDiagram(std::vector<std::string> rows, std::vector<RungRows> rungs)
    : rows_(std::move(rows)), rungs_(std::move(rungs)), zones_(std::make_unique<Zones>()) {
    cache_.resize(rungs_.size());
    zones_->openAtStart.assign(rungs_.size(), -1);
    int open = -1;
    CellRow cells;
    for (size_t k = 0; k < rungs_.size(); ++k) {
        zones_->openAtStart[k] = open;
        int output = 0;
        for (int r = rungs_[k].first; r <= rungs_[k].last && r < RowCount(); ++r) {
            cells.Parse(rows_[static_cast<size_t>(r)], static_cast<size_t>(ColumnCount));
            for (size_t c = 0; c < cells.Size(); ++c) {
                const Cell& cell = cells[c];
                if (!cell.KindReadable() || !IsOutput(cell.Kind()))
                    continue;
                if (const std::optional<Op> op = ZoneOp(cell)) {
                    const int rung = static_cast<int>(k);
                    if (*op == Op::Mc) {
                        zones_->zones.push_back({rung, output, open});
                        open = static_cast<int>(zones_->zones.size()) - 1;
                        zones_->events.push_back({rung, output, open});
                    } else {
                        zones_->events.push_back({rung, output, -1});
                        open = zones_->Close(open);
                    }
                }
                ++output;
            }
        }
    }
}

LiveDiagram::~LiveDiagram() = default;

void LiveDiagram::SetImages(const DeviceImage& now, const DeviceImage& before) {
    now_ = now;
    before_ = before;
    ++generation_;
}

int LiveDiagram::RungOfRow(int row) const {
    const auto it = std::upper_bound(rungs_.begin(), rungs_.end(), row,
                                     [](int r, const RungRows& span) { return r < span.first; });
    if (it == rungs_.begin())
        return -1;
    const auto k = static_cast<int>(it - rungs_.begin()) - 1;
    return row <= rungs_[static_cast<size_t>(k)].last ? k : -1;
}

CellPower LiveDiagram::PowerAt(int row, int col) {
    const int k = RungOfRow(row);
    if (k < 0 || col < 0 || col >= ColumnCount)
        return {};
    const Rung& rung = Evaluated(k);
    const auto cell = static_cast<size_t>((row - rung.firstRow) * ColumnCount + col);
    return cell < rung.cells.size() ? rung.cells[cell] : CellPower{};
}

bool LiveDiagram::ZoneOn(int zone) {
    if (zone < 0)
        return true;
    const Zones::Zone& z = zones_->zones[static_cast<size_t>(zone)];
    // The MC's rung is evaluated before the rungs of its zone; within its own rung the MC's
    // output comes before the outputs it governs, so its value stands when asked for.
    const Rung& rung = Evaluated(z.rung);
    return rung.outputOn[static_cast<size_t>(z.output)] != 0;
}

LiveDiagram::Rung& LiveDiagram::Evaluated(int k) {
    std::unique_ptr<Rung>& slot = cache_[static_cast<size_t>(k)];
    if (!slot) {
        slot = std::make_unique<Rung>();
        const RungRows span = rungs_[static_cast<size_t>(k)];
        const int last = std::min(span.last, RowCount() - 1);
        const std::span<const std::string> rows(
            rows_.data() + span.first, static_cast<size_t>(std::max(0, last - span.first + 1)));
        Rung& r = *slot;
        r.firstRow = span.first;
        r.net = AnalyseRungNetwork(rows, span.first);
        r.edgeAt.assign(rows.size() * static_cast<size_t>(ColumnCount), -1);
        for (size_t e = 0; e < r.net.edges.size(); ++e) {
            const NetEdge& edge = r.net.edges[e];
            r.conditions.push_back(ConditionOf(edge));
            r.edgeAt[static_cast<size_t>(edge.row * ColumnCount + edge.col)] = static_cast<int>(e);
            r.byColumn.push_back(e);
        }
        std::stable_sort(r.byColumn.begin(), r.byColumn.end(), [&r](size_t a, size_t b) {
            return r.net.edges[a].col < r.net.edges[b].col;
        });
        r.zoneAt = zones_->OpenAt(k, r.net.outputs.size());
        r.cells.resize(r.edgeAt.size());
    }
    Rung& r = *slot;
    if (r.generation == generation_)
        return r;
    r.generation = generation_;
    const size_t edgeCount = r.net.edges.size();
    r.closed.assign(edgeCount, 0);
    for (size_t e = 0; e < edgeCount; ++e)
        r.closed[e] = Passes(r.conditions[e], now_, before_);
    r.right.assign(edgeCount, -1);
    std::vector<uint8_t> outputPower(r.net.outputs.size(), 0);
    if (r.net.tree) {
        TreeWalk(r.edgeAt, r.closed, r.right, outputPower).Fork(*r.net.tree, true);
    }
    r.node.assign(static_cast<size_t>(r.net.nodeCount), 0);
    r.node[0] = 1;
    for (const size_t e : r.byColumn) {
        const NetEdge& edge = r.net.edges[e];
        const bool from = r.node[static_cast<size_t>(edge.from)] != 0;
        bool to = false;
        if (edge.kind == ElementKind::HorizontalLine) {
            to = from;
        } else if (r.right[e] >= 0) {
            to = r.right[e] != 0;
        } else {
            to = from && r.closed[e] && edge.kind != ElementKind::Inverter;
        }
        r.node[static_cast<size_t>(edge.to)] |= static_cast<uint8_t>(to);
    }
    if (!r.net.tree) {
        for (size_t o = 0; o < outputPower.size(); ++o)
            outputPower[o] = r.node[static_cast<size_t>(r.net.outputs[o].node)];
    }
    std::fill(r.cells.begin(), r.cells.end(), CellPower{});
    r.outputOn.assign(outputPower.size(), 0);
    for (size_t o = 0; o < outputPower.size(); ++o) {
        r.outputOn[o] = outputPower[o] && ZoneOn(r.zoneAt[o]);
        const NetOutput& out = r.net.outputs[o];
        r.cells[static_cast<size_t>(out.row * ColumnCount + out.col)].lit = r.outputOn[o] != 0;
    }
    for (size_t e = 0; e < edgeCount; ++e) {
        const NetEdge& edge = r.net.edges[e];
        bool lit = false;
        if (edge.kind == ElementKind::HorizontalLine) {
            lit = r.node[static_cast<size_t>(edge.from)] != 0;
        } else if (edge.kind == ElementKind::Inverter) {
            lit = r.right[e] > 0;
        } else {
            lit = r.closed[e] != 0;
        }
        r.cells[static_cast<size_t>(edge.row * ColumnCount + edge.col)].lit = lit;
    }
    for (const NetLink& link : r.net.links) {
        r.cells[static_cast<size_t>(link.row * ColumnCount + link.col)].linkLit =
            r.node[static_cast<size_t>(link.node)] != 0;
    }
    return r;
}

}  // namespace vornlet
