// The electrical reading of one rung: the junction graph its cells draw, the outputs it
// feeds, and, where the rung is a series-parallel network, that network as a tree of
// shared paths from the rail to the outputs.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/codec/CellCodec.h"

namespace vornlet {

// One element of a series path: a contact, an INV, or parallel branches.
struct NetItem {
    enum class Type { Contact, Inv, Parallel };
    Type type = Type::Contact;
    ElementKind kind = ElementKind::Empty;
    // Contact operands as the instruction line carries them, e.g. "X000" or "D000 K5"; empty
    // for an INV.
    std::string operands;
    std::vector<std::vector<NetItem>> branches;
    int row = 0;
    int col = 0;
};
using NetSeries = std::vector<NetItem>;

struct NetOutput {
    std::string line;  // the output's instruction line, words joined by single blanks
    int row = 0;
    int col = 0;
    int node = 0;  // the junction whose power it receives
};

// A conducting cell: a line, an INV or a contact, from its left junction to its own.
struct NetEdge {
    int from = 0;
    int to = 0;
    ElementKind kind = ElementKind::Empty;
    std::string operands;  // as NetItem's; empty for a line or an INV
    int row = 0;
    int col = 0;
};

// A vertical link: it joins the right junction of its cell to the one of the line above.
struct NetLink {
    int row = 0;
    int col = 0;
    int node = 0;  // the junction it belongs to
};

// A point of the network that feeds outputs or forks; path leads to it from its parent.
struct ForkNode {
    NetSeries path;
    std::vector<int> outputs;  // indices into RungNetwork::outputs
    std::vector<ForkNode> children;
};

// Why a rung has no statement list; row and col are rung-relative, -1 when unknown.
struct RungFault {
    std::string reason;
    int row = -1;
    int col = -1;
};

struct RungNetwork {
    int firstRow = 0;                // the sheet row of the rung's first line, for messages
    int nodeCount = 1;               // node 0 is the left rail
    std::vector<int> nodeColumn;     // column of each node's junctions; -1 for the rail
    std::vector<NetEdge> edges;      // every conducting cell as drawn
    std::vector<NetOutput> outputs;  // in line order, then column order
    std::vector<NetLink> links;      // in line order, then column order
    std::optional<ForkNode> tree;    // the series-parallel reading, when there is one
    // Every conducting cell lies on a path from the rail to an output, or is a line that joins
    // at most one point of those paths. With a tree, power then flows the same whichever way
    // a cell may pass it.
    bool everyCellUsed = false;
    int unusedContacts = 0;          // contacts and INVs on no path from the rail to an output
    std::optional<RungFault> fault;  // the first reason the rung cannot be written
    // Lines on no path that join two points of the tree: the rung reads as its tree only when
    // power flowing both ways through them changes no output; this says where, if not.
    std::optional<RungFault> backflow;
};

// The condition a contact reads: its family (ConditionFamily) and its operands ("X000",
// "D000 K5").
struct ConditionKey {
    ElementKind family = ElementKind::Empty;
    std::string operands;

    bool operator==(const ConditionKey&) const = default;
};
struct ConditionKeyHash {
    size_t operator()(const ConditionKey& key) const;
};
ConditionKey ContactConditionKey(ElementKind kind, std::string_view operands);

// Reads rung after rung, keeping its working buffers from one to the next: one per compile.
// Row 0 is the rung's first line, sheet row firstRow. Fails with the conversion error when a
// kind or link field is not a decimal integer. The network read is the reader's own, written
// over by its next Read: so a compile reads its rungs without allocating for each.
class RungNetworkReader {
public:
    RungNetworkReader();
    ~RungNetworkReader();
    RungNetworkReader(const RungNetworkReader&) = delete;
    RungNetworkReader& operator=(const RungNetworkReader&) = delete;

    // Rows already split into their first ColumnCount cells.
    const RungNetwork& Read(std::span<const CellRow> rows, int firstRow);
    const RungNetwork& Read(std::span<const std::string> rows, int firstRow);

    struct Buffers;

private:
    std::unique_ptr<Buffers> buffers_;
};

// One rung read on its own, as RungNetworkReader reads it.
RungNetwork AnalyseRungNetwork(std::span<const std::string> rows, int firstRow = 0);

// "line L, column C" of a rung-relative cell, counted from 1 on the sheet.
std::string CellPlace(const RungNetwork& network, int row, int col);

}  // namespace vornlet
