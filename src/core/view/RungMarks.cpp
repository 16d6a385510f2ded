// The margin's rung marks, from the check's reports.
#include "core/view/RungMarks.h"

#include <algorithm>
#include <optional>

#include "core/codec/CellCodec.h"
#include "core/sheet/LadderSheet.h"
#include "core/sheet/SheetDocument.h"
#include "core/view/SheetGeometry.h"

namespace vornlet {

namespace {

// Turns the rung check's reports into margin marks and finds the marks again by row or pixel.
// MarksOfReports builds them when the check ran, MarksOfUncheckedSheet makes a single one when it
// could not. Drawing and mouse lookup then work on that list through MarksInRows, MarkAt and
// BarOfMark. The lookups are binary searches, so they need the list ordered by row and free of
// overlaps.
constexpr const char* kRewrittenTip =
    ". The listing differs from the drawing's reading and was written to match the diagram.";

// Bars stand clear of the rail and leave a gap between the rungs of neighbouring lines.
constexpr int kBarLeft = 3;
constexpr int kBarWidth = 3;
constexpr int kBarGap = 2;

RungMark MarkOf(const RungReport& report) {
    RungMark mark;
    mark.firstRow = report.firstLine - 1;
    mark.lastRow = std::max(report.lastLine - 1, mark.firstRow);
    mark.targetRow = mark.firstRow;
    if (report.outcome == RungOutcome::Rewritten) {
        mark.kind = RungMarkKind::Rewritten;
        mark.tip = RungOutcomeText(report) + kRewrittenTip;
        return mark;
    }
    mark.kind = RungMarkKind::Refused;
    mark.tip = RungOutcomeText(report);
    // Both coordinates have to be there; otherwise the target stays at column 0 of the rung's
    // first row.
    if (report.error && report.error->FaultCol() >= 0 && report.error->FaultRow() >= 0) {
        mark.targetCol = report.error->FaultCol();
        mark.targetRow = report.error->FaultRow();
    }
    return mark;
}

// The first cell whose kind or link field cannot be read, as segmentation reads the rows.
std::optional<CursorCell> FirstUnreadableCell() {
    for (int row = 0; row < static_cast<int>(LadderSheet.size()); ++row) {
        const RowCells cells = LadderSheet.Cells(static_cast<size_t>(row));
        for (int col = 0; col < ColumnCount; ++col) {
            try {
                // Called only for the exception an unreadable field raises; the values are
                // dropped.
                cells.KindNumber(col);
                cells.HasLink(col);
            } catch (const std::exception&) {
                return CursorCell{col, row};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string RungOutcomeText(const RungReport& report) {
    const std::string text = "Rung at lines " + std::to_string(report.firstLine) + " to " +
                             std::to_string(report.lastLine) + ": ";
    switch (report.outcome) {
        case RungOutcome::Kept:
            return text + "kept";
        case RungOutcome::Rewritten:
            return text + "rewritten";
        // Leaves the switch for the return below, which also stands for a refusal without an
        // error: its reason is then empty.
        case RungOutcome::Refused:
            break;
    }
    return text + "refused: " + (report.error ? report.error->Reason() : std::string());
}

std::vector<RungMark> MarksOfReports(std::span<const RungReport> reports) {
    std::vector<RungMark> marks;
    for (const RungReport& report : reports) {
        if (report.outcome != RungOutcome::Kept)
            marks.push_back(MarkOf(report));
    }
    // MarksInRows relies on this order; marks with the same first row keep the order of their
    // reports.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const RungMark& a, const RungMark& b) { return a.firstRow < b.firstRow; });
    return marks;
}

std::vector<RungMark> MarksOfUncheckedSheet(const std::string& message) {
    RungMark mark;
    mark.kind = RungMarkKind::Refused;
    mark.tip = "The sheet cannot be checked: " + message;
    if (const std::optional<CursorCell> cell = FirstUnreadableCell()) {
        mark.firstRow = mark.lastRow = mark.targetRow = cell->row;
        mark.targetCol = cell->col;
    } else {
        // An empty sheet would give -1 here, so the mark is held at row 0.
        mark.lastRow = std::max(static_cast<int>(LadderSheet.size()) - 1, 0);
    }
    return {mark};
}

std::span<const RungMark> MarksInRows(std::span<const RungMark> marks, int first, int last) {
    // Marks do not overlap, so both ends are ordered by row.
    const auto begin = std::lower_bound(marks.begin(), marks.end(), first,
                                        [](const RungMark& m, int row) { return m.lastRow < row; });
    const auto end = std::upper_bound(begin, marks.end(), last,
                                      [](int row, const RungMark& m) { return row < m.firstRow; });
    return {begin, end};
}

const RungMark* MarkAt(std::span<const RungMark> marks, int x, int y) {
    // A negative y has to be caught before the division, which truncates toward zero and would put
    // a small one in row 0.
    if (x < 0 || x >= LeftMargin - 1 || y < 0)
        return nullptr;
    const int row = y / RowHeight;
    const std::span<const RungMark> hit = MarksInRows(marks, row, row);
    return hit.empty() ? nullptr : &hit.front();
}

MarkBar BarOfMark(const RungMark& mark) {
    const int width = mark.kind == RungMarkKind::Refused ? 2 * kBarWidth : kBarWidth;
    const int top = CellTop(mark.firstRow) + kBarGap;
    // The gap comes off at both ends: for rows 1 to 2 the top is RowHeight + 2 and the height 2 *
    // RowHeight - 4.
    return {kBarLeft, top, width, CellTop(mark.lastRow + 1) - kBarGap - top};
}

}  // namespace vornlet
