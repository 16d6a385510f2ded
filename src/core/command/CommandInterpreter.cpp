// The command interpreter: splits the typed text into items and writes the element that the
// pending kind names into the cursor cell or the output cell of the cursor's line.
#include "command/CommandInterpreter.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "compiler/StatementTable.h"
#include "device/DeviceComments.h"
#include "device/InstructionSet.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/ListItem.h"
#include "sheet/SplitText.h"
#include "sheet/UiHooks.h"

namespace vornlet {

namespace {

using Items = std::vector<std::string>;

// An accepted command: the element and the items it stores, and where it goes.
struct Element {
    ElementKind kind;
    Items operands;   // up to four; the cell fills the rest with "0"
    bool outputCell;  // the last column of the cursor's line instead of the cursor cell
};

// The mnemonics an output instruction cell and a function box of three or four items
// (the mnemonic and its operands) may hold.
constexpr auto kOutputMnemonics = MnemonicsDrawnBy(ElementKind::OutputInstruction);
constexpr auto kThreeItemBoxes = MnemonicsDrawnBy(ElementKind::FunctionBox, 2);
constexpr auto kFourItemBoxes = MnemonicsDrawnBy(ElementKind::FunctionBox, 3);

Items FirstItems(const Items& items, size_t count) {
    return Items(items.begin(), items.begin() + static_cast<long>(count));
}

// Kinds 4 to 16; no value when the items do not fit the kind. Contacts and the plain coil
// take the first item without looking whether it is there, which fails with the list-index
// error.
std::optional<Element> ElementFromItems(ElementKind kind, const std::string& text,
                                        const Items& items) {
    const bool coil = kind == ElementKind::Coil;
    if (coil && IsCounterTimerText(text)) {
        if (items.size() < 2)
            return std::nullopt;
        return Element{kind, FirstItems(items, 2), true};
    }
    if (IsContact(kind) || coil)
        return Element{kind, {ListItem(items, 0)}, coil};
    if (kind == ElementKind::OutputInstruction) {
        if (items.size() < 2 || !kOutputMnemonics.Contains(items[0]))
            return std::nullopt;
        return Element{kind, FirstItems(items, 2), true};
    }
    if (IsCompare(kind)) {
        if (items.size() < 2)
            return std::nullopt;
        return Element{kind, FirstItems(items, 2), false};
    }
    const bool threeItemBox = items.size() == 3 && kThreeItemBoxes.Contains(items[0]);
    const bool fourItemBox = items.size() == 4 && kFourItemBoxes.Contains(items[0]);
    if (!threeItemBox && !fourItemBox)
        return std::nullopt;
    return Element{kind, items, true};
}

// An item that would not stay one item of the cell (the format has no escaping) would add
// a cell or shift a field: such a command writes nothing.
bool FitsTheCellFormat(const std::string& item) {
    return StaysOneItem(item, kCellDelimiters);
}

// Items that are device names become their devices; the mnemonic that heads an instruction or
// a box is never a device. Afterwards the text is the devices' text, so that a name of a timer
// or counter reads as the timer form and the name "START" does not.
void ResolveNames(ElementKind kind, const DeviceComments& names, Items& items, std::string& text) {
    const bool mnemonicFirst =
        kind == ElementKind::OutputInstruction || kind == ElementKind::FunctionBox;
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
std::optional<Element> ParseElement(ElementKind kind, std::string text,
                                    const DeviceComments* names) {
    if (kind < ElementKind::NormallyOpen || kind > ElementKind::FunctionBox)
        return std::nullopt;
    Items items;
    SplitText(text, ',', items);
    if (names != nullptr)
        ResolveNames(kind, *names, items, text);
    auto element = ElementFromItems(kind, text, items);
    if (!element ||
        !std::all_of(element->operands.begin(), element->operands.end(), FitsTheCellFormat)) {
        return std::nullopt;
    }
    return element;
}

std::string ElementRefusal(const Element& element) {
    return ElementOperandRefusal(element.kind, element.operands);
}

bool WriteElement(const std::string& text, const DeviceComments* names) {
    const ElementKind kind = KindOf(PendingKind);
    if (kind == ElementKind::HorizontalLine || kind == ElementKind::Inverter) {
        SetCell(CursorCol, CursorRow,
                std::string(kind == ElementKind::HorizontalLine ? HLineCellText : InvCellText));
        return true;
    }
    if (kind == ElementKind::VerticalLink) {
        if (CursorRow == 0)
            return false;
        SetVerticalLink(CursorCol, CursorRow, false);
        return true;
    }
    const auto element = ParseElement(kind, text, names);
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

std::string CommandRefusal(const std::string& text, const DeviceComments* names) {
    const ElementKind kind = KindOf(PendingKind);
    if (kind < ElementKind::NormallyOpen || kind > ElementKind::FunctionBox)
        return {};
    // Contacts and the plain coil read their first item even when it is missing, which
    // raises the list-index error: that stays the interpreter's to raise.
    Items items;
    SplitText(text, ',', items);
    if (items.empty())
        return {};
    const auto element = ParseElement(kind, text, names);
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
