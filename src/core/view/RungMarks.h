// The marks of the ladder view's left margin: one for each rung whose statements are not the
// drawing's own reading, worked out from the rung check's reports, with the tool tip each shows
// and the cell a click on it goes to; and where each mark lies in the view's pixels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/compiler/CheckedCompile.h"

namespace vornlet {

// A kept rung carries no mark: a sound rung is the rule, and a mark on every one of them
// would hide the few that need a look.
enum class RungMarkKind {
    Rewritten,  // sound, but its listing is not the drawing's reading
    Refused,
};

struct RungMark {
    int firstRow = 0;  // sheet rows, counted from 0
    int lastRow = 0;
    RungMarkKind kind = RungMarkKind::Rewritten;
    std::string tip;
    // The cell a click on the mark puts the cursor on: the refusal's cell where it names one,
    // else the rung's first cell.
    int targetCol = 0;
    int targetRow = 0;
};

// One line per rung, as Program > Check lists them: "Rung at lines 2 to 3: rewritten",
// "...: refused: " and the reason.
std::string RungOutcomeText(const RungReport& report);

// The marks of the rewritten and refused rungs, ordered by row.
std::vector<RungMark> MarksOfReports(std::span<const RungReport> reports);

// When the check could not cut the sheet into rungs at all (a cell whose kind or link field
// cannot be read): one refused mark on the line of the first such cell, or on every line when
// none is found, telling the check's message.
std::vector<RungMark> MarksOfUncheckedSheet(const std::string& message);

// The marks that meet rows first to last.
std::span<const RungMark> MarksInRows(std::span<const RungMark> marks, int first, int last);

// The mark under a position in sheet pixels: left of the left rail, on one of the mark's rows.
const RungMark* MarkAt(std::span<const RungMark> marks, int x, int y);

struct MarkBar {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The bar a mark draws in the margin, in sheet pixels: beside all of its rung's rows, a
// refused rung's twice as wide as a rewritten one's.
MarkBar BarOfMark(const RungMark& mark);

}  // namespace vornlet
