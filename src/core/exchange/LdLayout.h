// An LD network read as a graph, without its coordinates, laid out on Vornlet's grid: the
// elements' connections reduced to series and parallel groups, each rung drawn with its
// series chains along a line, its parallel branches on the lines below and its outputs in
// the last column.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "core/exchange/LadderGrid.h"

namespace vornlet {

// One element of the network: the elements whose outputs feed its input (kRailSource for the
// left rail), whether it is an output, and where the document drew it (for the order of rungs
// and branches only).
struct LdNode {
    static constexpr long long kRailSource = -1;
    long long localId = 0;
    bool output = false;
    std::vector<long long> sources;
    double x = 0;
    double y = 0;
};

struct LdLayout {
    std::map<long long, std::pair<int, int>> at;  // localId -> (row, col)
    LadderGrid wires;  // the lines and links between the elements; element cells empty
};

// The layout of the network, rungs one below the other in the order of their topmost
// element. Fails with PlcopenRefusal naming an element where the network cannot be drawn:
// an input or output joined to nothing, a net that joins outputs the document keeps apart,
// a network that is not series-parallel, a chain longer than a line.
LdLayout LayOutNetwork(const std::vector<LdNode>& nodes);

}  // namespace vornlet
