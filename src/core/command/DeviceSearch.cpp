// Find and replace over the operands of the sheet's cells, read through the cell codec and
// the device model.
#include "core/command/DeviceSearch.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/base/Errors.h"
#include "core/base/UiHooks.h"
#include "core/codec/CellCodec.h"
#include "core/command/CommandInterpreter.h"
#include "core/device/DeviceModel.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
}

// The cell's element kind and operands, when it holds an element with operands.
struct ElementOperands {
    ElementKind kind = ElementKind::Empty;
    // Carried along so that ReplaceDevice can write the cell back with its vertical link as it
    // was.
    bool link = false;
    std::vector<std::string> operands;
};

std::optional<ElementOperands> ReadElement(std::string_view cellText) {
    ItemStore store;
    const Cell cell = ParseCell(cellText, store);
    // Both fields must be readable before Kind and HasLink are asked for; a cell that fails here
    // counts as holding no element, so searches and replacements pass over it.
    if (!cell.KindReadable() || !cell.LinkReadable())
        return std::nullopt;
    const ElementKind kind = cell.Kind();
    const ElementTraits* traits = TraitsOf(kind);
    if (traits == nullptr || !IsTyped(traits->operands.form))
        return std::nullopt;
    ElementOperands element{kind, cell.HasLink(), {}};
    // Takes every stored operand slot, filled or not, as strings of their own, so the result does
    // not depend on the local store.
    for (size_t k = 0; k < Cell::kStoredOperands; ++k)
        element.operands.emplace_back(cell.OperandOrEmpty(k));
    return element;
}

std::optional<Operand> DeviceOf(std::string_view text) {
    return ParseOperand(text).operand;
}

// A device as the user asks for it: any case, and the number may be short ("x1" is X001).
OperandParse ParseQuery(std::string_view text) {
    std::string upper = Upper(text);
    OperandParse parsed = ParseOperand(upper);
    // Only a device letter followed by one or two digits is padded, and only when the text as
    // typed is no operand. Zeros go in after the letter up to four characters: "x1" becomes "X1",
    // then "X001"; "t12" becomes "T012".
    const bool shortNumber = upper.size() >= 2 && upper.size() < 4 &&
                             std::string_view("XYMSTCD").find(upper[0]) != std::string_view::npos &&
                             std::all_of(upper.begin() + 1, upper.end(), [](char ch) {
                                 return std::isdigit(static_cast<unsigned char>(ch)) != 0;
                             });
    if (!parsed.operand && shortNumber) {
        upper.insert(1, 4 - upper.size(), '0');
        parsed = ParseOperand(upper);
    }
    return parsed;
}

Operand RequireDevice(std::string_view text) {
    const OperandParse parsed = ParseQuery(text);
    // Uses the parser's reason when it gives one; the fallback message shows the text in upper
    // case.
    if (!parsed.operand)
        throw VornletError(parsed.reason.empty() ? Upper(text) + " is no device" : parsed.reason);
    return *parsed.operand;
}

}  // namespace

bool CellMentions(std::string_view cellText, std::string_view text) {
    // An empty text is contained in every string and would match any element with operands.
    if (text.empty())
        return false;
    const auto element = ReadElement(cellText);
    if (!element)
        return false;
    const std::optional<Operand> device = ParseQuery(text).operand;
    const std::string wanted = Upper(text);
    return std::any_of(element->operands.begin(), element->operands.end(),
                       [&](const std::string& operand) {
                           // Devices are compared, not spellings, so "x1" finds X001 but not X100.
                           // An operand that does not parse yields no value and never equals the
                           // device.
                           if (device)
                               return DeviceOf(operand) == device;
                           return Upper(operand).find(wanted) != std::string::npos;
                       });
}

std::optional<CellPlace> FindOperand(std::string_view text, int col, int row, bool forward) {
    const long cells = static_cast<long>(LineCount) * ColumnCount;
    // Must come before the clamps, whose upper bounds would fall below 0 on an empty sheet, and
    // before the modulo by cells.
    if (cells <= 0)
        return std::nullopt;
    const long start = static_cast<long>(std::clamp(row, 0, LineCount - 1)) * ColumnCount +
                       std::clamp(col, 0, ColumnCount - 1);
    // Stepping by cells - 1 is one step back modulo cells without going negative: with 30 cells
    // and start 0, the first cell looked at is 29. The last round, k == cells, lands on the start
    // cell itself.
    const long step = forward ? 1 : cells - 1;
    for (long k = 1; k <= cells; ++k) {
        const long at = (start + k * step) % cells;
        const int r = static_cast<int>(at / ColumnCount);
        const int c = static_cast<int>(at % ColumnCount);
        if (CellMentions(GetCell(c, r), text))
            return CellPlace{c, r};
    }
    return std::nullopt;
}

int ReplaceDevice(std::string_view from, std::string_view to, int left, int top, int width,
                  int height) {
    // Works in two passes: the first gathers the new cell texts and may throw, the second writes
    // them. Keep SetCell out of the first, or a refusal halfway would leave some cells changed.
    const Operand old = RequireDevice(from);
    const std::string replacement = OperandText(RequireDevice(to));
    struct Change {
        int col;
        int row;
        std::string text;
    };
    std::vector<Change> changes;
    // The end is taken from the unclipped top, so a rectangle starting above the sheet loses those
    // lines: top -1 with height 3 covers rows 0 and 1.
    const int lastRow = std::min(top + height, LineCount);
    const int lastCol = std::min(left + width, ColumnCount);
    for (int row = std::max(top, 0); row < lastRow; ++row) {
        for (int col = std::max(left, 0); col < lastCol; ++col) {
            auto element = ReadElement(GetCell(col, row));
            if (!element)
                continue;
            bool changed = false;
            for (std::string& operand : element->operands) {
                if (DeviceOf(operand) == old) {
                    operand = replacement;
                    // A cell counts once however many of its operands match, and also when both
                    // devices are the same.
                    changed = true;
                }
            }
            if (!changed)
                continue;
            // Checked after all operands of the cell are replaced, since the refusal is decided on
            // the whole statement.
            const std::string reason = ElementOperandRefusal(element->kind, element->operands);
            if (!reason.empty()) {
                throw VornletError("line " + std::to_string(row + 1) + ", column " +
                                   std::to_string(col + 1) + ": " + reason);
            }
            changes.push_back(
                {col, row, FormatCell(element->kind, element->link, element->operands)});
        }
    }
    // Asked only when there is something to write; a refusal returns 0 without repainting.
    if (!changes.empty() && EditRefused())
        return 0;
    for (const Change& change : changes)
        SetCell(change.col, change.row, change.text);
    RequestRepaint();
    return static_cast<int>(changes.size());
}

int ReplaceDeviceCommand(const std::string& caption, std::string_view from, std::string_view to,
                         int left, int top, int width, int height) {
    int changed = 0;
    // An exception from ReplaceDevice leaves the callback before any cell is written.
    Document().Edit(caption, {{top, height}},
                    [&] { changed = ReplaceDevice(from, to, left, top, width, height); });
    return changed;
}

}  // namespace vornlet
