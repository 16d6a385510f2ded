// A breadth-first walk over the junctions, so that each feed's route is a shortest one.
#include "core/exchange/WireTrace.h"

#include <deque>
#include <unordered_map>

#include "core/sheet/LadderSheet.h"

namespace vornlet {

namespace {

// Each row has ColumnCount + 1 junctions, the rail taking the first slot: row 0, column -1 is 0.
// Junctions on the grid never give a negative index, which leaves -1 free to end the parent chain.
int Index(Junction j) {
    return j.row * (ColumnCount + 1) + j.col + 1;
}

Junction JunctionOf(int index) {
    return {index / (ColumnCount + 1), index % (ColumnCount + 1) - 1};
}

}  // namespace

// parent serves both as the visited set and as the way back to start. An element found as a feed
// does not end the walk, since links at its right edge may lead on to others; passing through it
// is impossible because only line cells conduct sideways.
std::vector<Feed> WireTracer::FeedsOf(Junction start) const {
    std::unordered_map<int, int> parent{{Index(start), -1}};
    std::deque<Junction> queue{start};
    std::vector<Feed> feeds;
    while (!queue.empty()) {
        const Junction j = queue.front();
        queue.pop_front();
        const bool rail = j.col < 0;
        if (rail || IsConductingElement(
                        grid_[static_cast<size_t>(j.row)][static_cast<size_t>(j.col)].kind)) {
            Feed feed{j, {}};
            for (int at = Index(j); at >= 0; at = parent.at(at))
                feed.route.insert(feed.route.begin(), JunctionOf(at));
            feeds.push_back(std::move(feed));
        }
        // The rail joins its lines only through the elements it feeds.
        if (rail)
            continue;
        for (const Junction next : Neighbours(j)) {
            // emplace fails for a junction already reached, which stops loops and keeps the first,
            // shortest way to it.
            if (parent.emplace(Index(next), Index(j)).second)
                queue.push_back(next);
        }
    }
    return feeds;
}

bool WireTracer::Wire(int row, int col) const {
    return col >= 0 && col < ColumnCount &&
           grid_[static_cast<size_t>(row)][static_cast<size_t>(col)].kind ==
               ElementKind::HorizontalLine;
}

std::vector<Junction> WireTracer::Neighbours(Junction j) const {
    const auto linked = [this](int row, int col) {
        return grid_[static_cast<size_t>(row)][static_cast<size_t>(col)].link;
    };
    std::vector<Junction> next;
    if (Wire(j.row, j.col))
        next.push_back({j.row, j.col - 1});
    // A step right along a line is power that runs through it from right to left.
    if (flow_ == WireFlow::BothWays && Wire(j.row, j.col + 1))
        next.push_back({j.row, j.col + 1});
    if (j.row > 0 && linked(j.row, j.col))
        next.push_back({j.row - 1, j.col});
    if (j.row + 1 < static_cast<int>(grid_.size()) && linked(j.row + 1, j.col))
        next.push_back({j.row + 1, j.col});
    return next;
}

}  // namespace vornlet
