// The element table of the PLCopen exchange. Compare contacts are the IEC comparison blocks
// whose OUT passes the power that reaches EN when the comparison holds; INV is a NOT block;
// timer and counter coils are TON and CTU instances named after the device; SET, RST, PLS and
// PLF are coils with storage or edge; the other instructions and the function boxes are blocks
// of their mnemonic with EN and ENO.
#include "exchange/PlcopenForms.h"

#include <array>

namespace vornlet {

namespace {

// Translates between GridCell and LdForm in both directions, with the compare and coil tables
// shared by both. FormOfCell picks a builder by element kind; CellOfForm settles contacts and
// coils itself and hands blocks to BlockCell, which goes by type name and named inputs. A refusal
// is an empty optional with a reason, while FormOfCell leaves the reason untouched for a cell
// without an element. A change to one direction usually needs its counterpart in the other, or a
// sheet will not come back as it was.
struct CompareBlock {
    ElementKind kind;
    std::string_view typeName;
};

constexpr std::array<CompareBlock, 6> kCompareBlocks = {{
    {ElementKind::CompareEqual, "EQ"},
    {ElementKind::CompareGreater, "GT"},
    {ElementKind::CompareLess, "LT"},
    {ElementKind::CompareNotEqual, "NE"},
    {ElementKind::CompareLessEqual, "LE"},
    {ElementKind::CompareGreaterEqual, "GE"},
}};

// An output instruction written as a coil and recognised on the way back by its edge and storage.
// The pairs must stay distinct, and none may be "none" with "none", or a plain coil would be read
// as an instruction.
struct CoilInstruction {
    std::string_view mnemonic;
    std::string_view edge;
    std::string_view storage;
};

constexpr std::array<CoilInstruction, 4> kCoilInstructions = {{
    {"SET", "none", "set"},
    {"RST", "none", "reset"},
    {"PLS", "rising", "none"},
    {"PLF", "falling", "none"},
}};

// These two lists serve the way back only, deciding whether a block type becomes an output
// instruction or a function box. The export takes the mnemonic straight from the cell, so a new
// one must be added here to be readable again.
constexpr std::array<std::string_view, 4> kBlockInstructions = {"INC", "DEC", "MC", "MCR"};
constexpr std::array<std::string_view, 13> kFunctionBoxes = {
    "MOV", "ROR", "ROL", "SHR", "SHL", "CMP", "ADD", "SUB", "MUL", "DIV", "WAND", "WOR", "WXOR"};

// A template because the two lists have different lengths and so different types.
template <typename List>
bool Contains(const List& list, std::string_view text) {
    for (const auto& item : list) {
        if (item == text)
            return true;
    }
    return false;
}

LdForm Block(std::string typeName, std::string powerIn, std::string powerOut) {
    LdForm form;
    form.shape = LdForm::Shape::Block;
    form.typeName = std::move(typeName);
    form.powerIn = std::move(powerIn);
    form.powerOut = std::move(powerOut);
    return form;
}

std::optional<LdForm> ContactForm(const GridCell& cell) {
    LdForm form;
    form.variable = cell.op[0];
    // Negation and edge come from different kinds, so a contact never gets both; CellOfForm
    // refuses that combination in turn.
    form.negated = cell.kind == ElementKind::NormallyClosed;
    form.edge = cell.kind == ElementKind::RisingEdge    ? "rising"
                : cell.kind == ElementKind::FallingEdge ? "falling"
                                                        : "none";
    return form;
}

std::optional<LdForm> CoilForm(const GridCell& cell, std::string& reason) {
    // A set value of "0" means a plain coil, even on a timer or counter device. T5 with "K10"
    // becomes a TON named T5 with PT = K10, while T5 with "0" becomes a coil on T5.
    if (cell.op[1] == "0") {
        LdForm form;
        form.shape = LdForm::Shape::Coil;
        form.variable = cell.op[0];
        return form;
    }
    const bool timer = cell.op[0].starts_with('T');
    if (!timer && !cell.op[0].starts_with('C')) {
        reason = "a set value on a coil that drives neither a timer nor a counter";
        return std::nullopt;
    }
    LdForm form = timer ? Block("TON", "IN", "Q") : Block("CTU", "CU", "Q");
    form.instanceName = cell.op[0];
    form.inputs = {{timer ? "PT" : "PV", cell.op[1]}};
    return form;
}

std::optional<LdForm> InstructionForm(const GridCell& cell) {
    // The coil table goes first: SET with Y0 becomes a coil on Y0 with storage "set". INC with D0
    // matches no row and becomes a block INC with IN1 = D0.
    for (const auto& coil : kCoilInstructions) {
        if (cell.op[0] == coil.mnemonic) {
            LdForm form;
            form.shape = LdForm::Shape::Coil;
            form.variable = cell.op[1];
            form.edge = coil.edge;
            form.storage = coil.storage;
            return form;
        }
    }
    LdForm form = Block(cell.op[0], "EN", "ENO");
    form.inputs = {{"IN1", cell.op[1]}};
    return form;
}

std::optional<LdForm> FunctionBoxForm(const GridCell& cell) {
    LdForm form = Block(cell.op[0], "EN", "ENO");
    form.inputs = {{"IN1", cell.op[1]}, {"IN2", cell.op[2]}};
    // IN3 is written only when used; Input returns "0" for the missing one, so the cell reads back
    // the same.
    if (cell.op[3] != "0")
        form.inputs.emplace_back("IN3", cell.op[3]);
    return form;
}

// The link stays false, since a form holds nothing about wires; the vertical link has to be set
// separately.
GridCell MakeCell(ElementKind kind, std::array<std::string, 4> op) {
    GridCell cell;
    cell.kind = kind;
    cell.op = std::move(op);
    return cell;
}

// The expression of input name, or "0" when the block has none.
std::string Input(const LdForm& form, std::string_view name) {
    for (const auto& [parameter, expression] : form.inputs) {
        if (parameter == name)
            return expression;
    }
    return "0";
}

std::optional<GridCell> BlockCell(const LdForm& form, std::string& reason) {
    const std::string& type = form.typeName;
    // Type names are compared exactly, case included. The names of the power input and output are
    // not looked at.
    if (type == "NOT")
        return MakeCell(ElementKind::Inverter, {"0", "0", "0", "0"});
    for (const auto& compare : kCompareBlocks) {
        if (type == compare.typeName)
            return MakeCell(compare.kind, {Input(form, "IN1"), Input(form, "IN2"), "0", "0"});
    }
    // The device comes from the instance name, not from an input; only the set value does, under
    // PT for a timer and PV for a counter.
    if (type == "TON" || type == "CTU")
        return MakeCell(ElementKind::Coil,
                        {form.instanceName, Input(form, type == "TON" ? "PT" : "PV"), "0", "0"});
    if (Contains(kBlockInstructions, type))
        return MakeCell(ElementKind::OutputInstruction, {type, Input(form, "IN1"), "0", "0"});
    if (Contains(kFunctionBoxes, type)) {
        return MakeCell(ElementKind::FunctionBox,
                        {type, Input(form, "IN1"), Input(form, "IN2"), Input(form, "IN3")});
    }
    reason = "a block of type " + type + ", which Vornlet lacks";
    return std::nullopt;
}

}  // namespace

std::optional<LdForm> FormOfCell(const GridCell& cell, std::string& reason) {
    if (IsContact(cell.kind))
        return ContactForm(cell);
    if (cell.kind == ElementKind::Inverter)
        return Block("NOT", "IN", "OUT");
    for (const auto& compare : kCompareBlocks) {
        if (cell.kind == compare.kind) {
            LdForm form = Block(std::string(compare.typeName), "EN", "OUT");
            form.inputs = {{"IN1", cell.op[0]}, {"IN2", cell.op[1]}};
            return form;
        }
    }
    // Contacts, inverters and compares have returned by now; the remaining kinds are outputs,
    // cells without an element, and kinds the exchange cannot express.
    switch (cell.kind) {
        case ElementKind::Coil:
            return CoilForm(cell, reason);
        case ElementKind::OutputInstruction:
            return InstructionForm(cell);
        case ElementKind::FunctionBox:
            return FunctionBoxForm(cell);
        // The reason must stay unset here, as the exporter tells an empty cell from a refused one
        // by it. The caller has to pass in an empty string, since nothing here clears it.
        case ElementKind::Empty:
        case ElementKind::HorizontalLine:
        case ElementKind::VerticalLink:
            return std::nullopt;
        default:
            reason = "an element of kind " + std::to_string(KindValue(cell.kind)) +
                     " has no PLCopen form";
            return std::nullopt;
    }
}

std::optional<GridCell> CellOfForm(const LdForm& form, std::string& reason) {
    switch (form.shape) {
        case LdForm::Shape::Contact:
            // Must come before the choice of kind below, which tests negation first and would
            // silently lose the edge.
            if (form.negated && form.edge != "none") {
                reason = "a negated edge contact, which Vornlet lacks";
                return std::nullopt;
            }
            if (form.storage != "none") {
                reason = "a contact with storage " + form.storage + ", which Vornlet lacks";
                return std::nullopt;
            }
            return MakeCell(form.negated             ? ElementKind::NormallyClosed
                            : form.edge == "rising"  ? ElementKind::RisingEdge
                            : form.edge == "falling" ? ElementKind::FallingEdge
                                                     : ElementKind::NormallyOpen,
                            {form.variable, "0", "0", "0"});
        case LdForm::Shape::Coil:
            if (form.negated) {
                reason = "a negated coil, which Vornlet lacks";
                return std::nullopt;
            }
            for (const auto& coil : kCoilInstructions) {
                // Both values must match: a rising edge without storage gives PLS, but a rising
                // edge with "set" fits no row and is refused after the loop.
                if (form.edge == coil.edge && form.storage == coil.storage)
                    return MakeCell(ElementKind::OutputInstruction,
                                    {std::string(coil.mnemonic), form.variable, "0", "0"});
            }
            if (form.edge != "none" || form.storage != "none") {
                reason = "a coil with both an edge and a storage, which Vornlet lacks";
                return std::nullopt;
            }
            // Only a coil without modifiers gets this far. The "0" in the second operand is what
            // CoilForm reads as having no set value.
            return MakeCell(ElementKind::Coil, {form.variable, "0", "0", "0"});
        case LdForm::Shape::Block:
            break;
    }
    return BlockCell(form, reason);
}

}  // namespace vornlet
