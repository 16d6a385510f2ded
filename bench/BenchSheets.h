// Generated sheets for the benchmarks: rungs of eight shapes, alone or mixed.
#pragma once

#include <string>
#include <vector>

#include "core/codec/CellCodec.h"
#include "core/text/SplitText.h"

namespace vornlet::bench {

// The first four the pipeline translates right; the next four it gets wrong or fails on, and
// the check rewrites them.
enum Shape {
    // The order matters: Mixed rungs cast n % kShapeCount to a Shape, so the eight real shapes
    // must stay at 0 to 7 with Mixed after them.
    OneRow,
    OutputStack,
    ParallelAtRail,
    ParallelInMiddle,
    SideBySide,
    NestedInBranch,
    PaddedLeft,
    InvInBranch,
    Mixed
};
inline constexpr int kShapeCount = 8;

// A link joins the cell's right end to the row above, so a linked contact in column 0 stands
// parallel to the contact over it.
inline std::string Contact(const std::string& device, bool link = false,
                           ElementKind kind = ElementKind::NormallyOpen) {
    return FormatCell(kind, link, {device});
}
inline std::string Coil(const std::string& device) {
    return FormatCell(ElementKind::Coil, false, {device});
}
inline const std::string kWire = FormatCell(ElementKind::HorizontalLine, false, {});
inline const std::string kLinkedWire = FormatCell(ElementKind::HorizontalLine, true, {});
inline const std::string kInv = FormatCell(ElementKind::Inverter, false, {});
inline const std::string kEmpty = FormatCell(ElementKind::Empty, false, {});
// No contact and no wire, just the joint: it lets a branch start between two columns instead of at
// the rail.
inline const std::string kLinkOnly = FormatCell(ElementKind::Empty, true, {});

// A device of the controller's 256 of that letter, numbers wrapping round.
inline std::string Device(char letter, int number) {
    // The number must not be negative, since % keeps the sign; 300 gives 44, padded to three
    // digits as X044.
    const std::string digits = std::to_string(number % 256);
    return letter + std::string(3 - digits.size(), '0') + digits;
}

// cells: from column 0; the last cell given lands in column 11 when fill is set, the gap
// being filled with wires (fill 1) or empty cells (fill 0).
inline std::string Row(std::vector<std::string> head, std::vector<std::string> tail, int fill) {
    std::vector<std::string> cells = std::move(head);
    // With two head cells and one tail cell, nine fillers go in and the tail lands in column 11.
    // Twelve or more cells get no filler and are not cut.
    while (cells.size() + tail.size() < 12)
        cells.push_back(fill == 1 ? kWire : kEmpty);
    cells.insert(cells.end(), tail.begin(), tail.end());
    return JoinText(cells, ';');
}

inline void AddRung(Shape shape, int n, std::vector<std::string>& sheet) {
    // Each rung has its own block of eight inputs and four outputs, so rung 3 starts at X024 and
    // Y012. Inputs repeat after 32 rungs and outputs after 64.
    const auto x = [n](int i) { return Device('X', n * 8 + i); };
    const auto y = [n](int i) { return Device('Y', n * 4 + i); };
    switch (shape) {
        case OneRow:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1), false, ElementKind::NormallyClosed)},
                                {Coil(y(0))}, 1));
            break;
        case OutputStack:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            // Four tail cells after eight empty ones put the link in column 8, where the row above
            // has a wire to branch from.
            sheet.push_back(Row({}, {kLinkOnly, kWire, kWire, Coil(y(1))}, 0));
            sheet.push_back(Row({}, {kLinkOnly, Contact(x(2)), kWire, Coil(y(2))}, 0));
            break;
        case ParallelAtRail:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2), true)}, {}, 0));
            sheet.push_back(Row({Contact(x(3), true)}, {}, 0));
            break;
        case ParallelInMiddle:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            // The link in column 0 starts the branch after x(0), and the linked x(4) closes it
            // after x(2), so x(3) and x(4) bridge x(1) and x(2).
            sheet.push_back(Row({kLinkOnly, Contact(x(3)), Contact(x(4), true)}, {}, 0));
            break;
        case SideBySide:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2), true), Contact(x(3), true)}, {}, 0));
            break;
        case NestedInBranch:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(3)), Contact(x(4)), kLinkedWire}, {}, 0));
            // This row hangs from the branch above it, not from the first row: x(5) bridges x(4)
            // alone.
            sheet.push_back(Row({kLinkOnly, Contact(x(5), true)}, {}, 0));
            break;
        case PaddedLeft:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({kWire, kWire, Contact(x(3), true)}, {}, 0));
            break;
        case InvInBranch:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), kInv}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2)), kWire, kLinkedWire}, {}, 0));
            break;
        case Mixed:
            // The remainder is at most 7, so the call never comes back to this case; n is passed
            // on whole to keep the rung's devices distinct.
            AddRung(static_cast<Shape>(n % kShapeCount), n, sheet);
            break;
    }
}

inline std::vector<std::string> MakeSheet(Shape shape, int rungs) {
    std::vector<std::string> sheet;
    for (int n = 0; n < rungs; ++n)
        AddRung(shape, n, sheet);
    return sheet;
}

// Whole mixed rungs until the sheet has at least that many lines.
inline std::vector<std::string> MakeMixedSheetOfLines(int lines) {
    std::vector<std::string> sheet;
    // Rungs add one to three rows, so the size is read again each time and the sheet can run over
    // by up to two: asking for 10 lines gives five rungs and 11 lines.
    for (int n = 0; static_cast<int>(sheet.size()) < lines; ++n)
        AddRung(Mixed, n, sheet);
    return sheet;
}

}  // namespace vornlet::bench
