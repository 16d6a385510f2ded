// The command interpreter: splits the typed text into items and writes the element that the
// pending kind names into the cursor cell or the output cell of the cursor's line.
#include "core/command/CommandInterpreter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/UiHooks.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/StatementTable.h"
#include "core/device/DeviceComments.h"
#include "core/device/InstructionSet.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

using Items = std::vector<std::string>;

// An accepted command: the element and the items it stores, and where it goes.
struct Element {
    ElementKind kind;
    Items operands;   // up to four; the cell fills the rest with "0"
    bool outputCell;  // the last column of the cursor's line instead of the cursor cell
};

Items FirstItems(const Items& items, size_t count) {
    return Items(items.begin(), items.begin() + static_cast<long>(count));
}

// The items the mnemonic form takes of them; none when no form of the kind fits them.
std::optional<Items> MnemonicItemsOf(const ElementTraits& traits, const Items& items) {
    for (const MnemonicItems& form : traits.operands.mnemonics) {
        const bool fits = form.exact ? items.size() == form.items : items.size() >= form.items;
        const int operands = form.exact ? static_cast<int>(form.items) - 1 : -1;
        if (fits && MnemonicsDrawnBy(traits.kind, operands).Contains(items[0]))
            return FirstItems(items, form.items);
    }
    return std::nullopt;
}

// A kind with typed operands; no value when the items do not fit the kind. A Device form (a
// contact, the plain coil) takes the first item without looking whether it is there, which
// fails with the list-index error.
std::optional<Element> ElementFromItems(const ElementTraits& traits, const std::string& text,
                                        const Items& items) {
    const OperandShape& shape = traits.operands;
    const auto element = [&traits, &shape](Items operands) {
        return Element{traits.kind, std::move(operands), shape.lastColumn};
    };
    switch (shape.form) {
        case OperandForm::CoilDevice:
            if (IsCounterTimerText(text)) {
                if (items.size() < 2)
                    return std::nullopt;
                return element(FirstItems(items, 2));
            }
            return element({ListItem(items, 0)});
        case OperandForm::Device:
            return element({ListItem(items, 0)});
        case OperandForm::Values:
            if (items.size() < 2)
                return std::nullopt;
            return element(FirstItems(items, 2));
        case OperandForm::Mnemonic:
            if (auto taken = MnemonicItemsOf(traits, items))
                return element(std::move(*taken));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// An item that would not stay one item of the cell (the format has no escaping) would add
// a cell or shift a field: such a command writes nothing.
bool FitsTheCellFormat(const std::string& item) {
    return StaysOneItem(item, kCellDelimiters);
}

// Items that are device names become their devices; the mnemonic that heads an instruction or
// a box is never a device. Afterwards the text is the devices' text, so that a name of a timer
// or counter reads as the timer form and the name "START" does not.
void ResolveNames(const ElementTraits& traits, const DeviceComments& names, Items& items,
                  std::string& text) {
    const bool mnemonicFirst = traits.operands.uses[0] == OperandUse::Mnemonic;
    bool resolved = false;
    for (size_t k = mnemonicFirst ? 1 : 0; k < items.size(); ++k) {
        if (const auto device = names.DeviceNamed(items[k])) {
            items[k] = OperandText(*device);
            resolved = true;
        }
    }
    if (resolved)
        text = JoinText(items, ',');
}

// The element the text makes for a kind with operands, names standing for their devices;
// none when it does not fit.
std::optional<Element> ParseElement(const ElementTraits& traits, std::string text,
                                    const DeviceComments* names) {
    Items items;
    SplitText(text, ',', items);
    if (names != nullptr)
        ResolveNames(traits, *names, items, text);
    auto element = ElementFromItems(traits, text, items);
    if (!element ||
        !std::all_of(element->operands.begin(), element->operands.end(), FitsTheCellFormat)) {
        return std::nullopt;
    }
    return element;
}

std::string ElementRefusal(const Element& element) {
    return ElementOperandRefusal(element.kind, element.operands);
}

// The traits of the pending kind when commands place it; none for a kind that no command
// places (an empty cell, a kind outside the table).
const ElementTraits* PendingTraits() {
    const ElementTraits* traits = TraitsOf(PendingKind);
    return traits != nullptr && traits->operands.form != OperandForm::Never ? traits : nullptr;
}

bool WriteElement(const std::string& text, const DeviceComments* names) {
    const ElementTraits* traits = PendingTraits();
    if (traits == nullptr)
        return false;
    if (traits->operands.form == OperandForm::AtOnce) {
        SetCell(CursorCol, CursorRow, FormatCell(traits->kind, false, {}));
        return true;
    }
    if (traits->operands.form == OperandForm::Link) {
        if (CursorRow == 0)
            return false;
        SetVerticalLink(CursorCol, CursorRow, false);
        return true;
    }
    const auto element = ParseElement(*traits, text, names);
    if (!element)
        return false;
    SetCell(element->outputCell ? ColumnCount - 1 : CursorCol, CursorRow,
            FormatCell(element->kind, false, element->operands));
    return true;
}

}  // namespace

bool InterpretCommand(const DeviceComments* names) {
    const std::string text = CommandText();
    if (CursorRow >= LineCount || EditRefused())
        return false;
    const bool written = WriteElement(text, names);
    RequestRepaint();
    HideCommandWindow();
    SetCommandText("");
    return written;
}

bool PlaceElementCommand(const DeviceComments* names, bool advance) {
    const ElementKind kind = PendingKind;
    bool placed = false;
    Document().Edit("Place element", {{CursorRow, 1}}, [&] {
        placed = InterpretCommand(names);
        if (!placed || !advance)
            return;
        // The last line gets no new line with an output, since an empty line would change the
        // sheet's rungs; Down adds one.
        if (IsCondition(kind)) {
            Document().MoveCursor({std::min(CursorCol + 1, ColumnCount - 1), CursorRow});
        } else if (IsOutput(kind) && CursorRow < LineCount - 1) {
            Document().MoveCursor({0, CursorRow + 1});
        }
    });
    return placed;
}

std::string CommandRefusal(const std::string& text, const DeviceComments* names) {
    const ElementTraits* traits = PendingTraits();
    if (traits == nullptr || !IsTyped(traits->operands.form))
        return {};
    // Contacts and the plain coil read their first item even when it is missing, which
    // raises the list-index error: that stays the interpreter's to raise.
    Items items;
    SplitText(text, ',', items);
    if (items.empty())
        return {};
    const auto element = ParseElement(*traits, text, names);
    return element ? ElementRefusal(*element) : std::string();
}

// The statement the element's cell compiles to, decoded with the controller's table, as the
// compile's operand check decodes it.
std::string ElementOperandRefusal(ElementKind kind, const std::vector<std::string>& operands) {
    static const std::string unset = "0";
    const auto operand = [&operands](size_t k) -> const std::string& {
        return k < operands.size() ? operands[k] : unset;
    };
    const InstructionWords line = CellInstructionWords(kind, true, operand);
    const std::vector<std::string_view> words(line.words.begin(),
                                              line.words.begin() + static_cast<long>(line.count));
    return DecodeStatement(words).reason;
}

bool IsCounterTimerText(const std::string& text) {
    return text.find_first_of("CT") != std::string::npos;
}

std::string OutputInstructionHint() {
    std::string hint = "[";
    for (const InstructionRecord& r : kInstructions) {
        if (!r.hinted)
            continue;
        if (hint.size() > 1)
            hint += '.';
        hint += r.mnemonic;
    }
    return hint + "]";
}

}  // namespace vornlet
