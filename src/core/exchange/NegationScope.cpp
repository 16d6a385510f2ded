// A walk over the rung's tree that knows, at each point of a series, whether the series'
// result so far is the power at that point: it is on a path from the rail, and in a branch
// only where the branch starts at the rail.
#include "core/exchange/NegationScope.h"

namespace vornlet {

namespace {

class ScopeWalk {
public:
    explicit ScopeWalk(const RungNetwork& network) : network_(network) {}

    std::optional<RungFault> Node(const ForkNode& node, bool atRail) const {
        if (auto fault = Series(node.path, atRail, true))
            return fault;
        for (const ForkNode& child : node.children) {
            if (auto fault = Node(child, atRail && node.path.empty()))
                return fault;
        }
        return std::nullopt;
    }

private:
    // resultIsPower: the series' result so far is the power at its point, as from the rail.
    std::optional<RungFault> Series(const NetSeries& series, bool atRail,
                                    bool resultIsPower) const {
        for (const NetItem& item : series) {
            if (item.type == NetItem::Type::Inv && !resultIsPower)
                return Fault(item);
            if (item.type == NetItem::Type::Parallel) {
                for (const NetSeries& branch : item.branches) {
                    if (auto fault = Series(branch, atRail, atRail))
                        return fault;
                }
            }
            atRail = false;
        }
        return std::nullopt;
    }

    RungFault Fault(const NetItem& item) const {
        return {"the INV in " + CellPlace(network_, item.row, item.col) +
                    " inverts its branch from the branch's start, where a NOT block would "
                    "invert the power from the left rail",
                item.row, item.col};
    }

    const RungNetwork& network_;
};

}  // namespace

std::optional<RungFault> InverterBeyondItsBranch(const RungNetwork& network) {
    if (!network.tree)
        return std::nullopt;
    return ScopeWalk(network).Node(*network.tree, true);
}

}  // namespace vornlet
