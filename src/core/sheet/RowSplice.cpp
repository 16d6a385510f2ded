// Row splices and the snapshot that records them.
#include "core/sheet/RowSplice.h"

#include <algorithm>

#include "core/sheet/LadderSheet.h"

namespace vornlet {

namespace {

using Rows = std::vector<std::string>;

// Records the rows an operation may touch and afterwards turns the differences into splices. The
// constructor tidies the spans and copies their rows; Changes reads the same places again and
// compares. It must therefore be built before the operation and asked after it.
Rows RowsOf(int first, int count) {
    count = std::clamp(count, 0, static_cast<int>(LadderSheet.size()) - first);
    const auto begin = LadderSheet.begin() + first;
    return Rows(begin, begin + count);
}

// Spans within [0, size], in row order, overlapping or touching ones joined.
std::vector<RowSpan> Normalised(std::vector<RowSpan> spans, int size) {
    for (RowSpan& span : spans) {
        // With 10 rows, {8, 5} becomes {8, 2}, and a span on the END row, {10, 1}, becomes the
        // empty {10, 0}.
        const int first = std::clamp(span.first, 0, size);
        const int last = std::clamp(span.first + std::max(span.count, 0), first, size);
        span = {first, last - first};
    }
    std::sort(spans.begin(), spans.end(),
              [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
    std::vector<RowSpan> joined;
    for (const RowSpan& span : spans) {
        if (!joined.empty() && span.first <= joined.back().first + joined.back().count) {
            RowSpan& last = joined.back();
            // The larger count wins, so a span lying inside the earlier one cannot shorten it.
            last.count = std::max(last.count, span.first + span.count - last.first);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

}  // namespace

void ApplySplice(const RowSplice& splice, bool forward) {
    Document().PutSplice(splice, forward);
}

RowSnapshot::RowSnapshot(std::vector<RowSpan> spans)
    : spans_(Normalised(std::move(spans), static_cast<int>(LadderSheet.size()))),
      sheetSize_(LadderSheet.size()) {
    for (const RowSpan& span : spans_)
        rows_.push_back(RowsOf(span.first, span.count));
}

std::vector<RowSplice> RowSnapshot::Changes() const {
    const long added = static_cast<long>(LadderSheet.size()) - static_cast<long>(sheetSize_);
    std::vector<RowSplice> changes;
    for (size_t k = 0; k < spans_.size(); ++k) {
        const bool last = k + 1 == spans_.size();
        // The whole change in line count goes to the last span. Inserting at row 3 turns {3, 0}
        // into one row to read, with nothing before it; deleting there turns {3, 1} into none.
        const int count = spans_[k].count + static_cast<int>(last ? added : 0);
        Rows now = RowsOf(spans_[k].first, count);
        if (now != rows_[k])
            changes.push_back({spans_[k].first, rows_[k], std::move(now)});
    }
    return changes;
}

}  // namespace vornlet
