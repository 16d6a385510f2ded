// The element table of the PLCopen exchange. Compare contacts are the IEC comparison blocks
// whose OUT passes the power that reaches EN when the comparison holds; INV is a NOT block;
// timer and counter coils are TON and CTU instances named after the device; SET, RST, PLS and
// PLF are coils with storage or edge; the other instructions and the function boxes are blocks
// of their mnemonic with EN and ENO.
#include "exchange/PlcopenForms.h"

#include <array>

namespace vornlet {

namespace {

struct CompareBlock {
    int kind;
    std::string_view typeName;
};

constexpr std::array<CompareBlock, 6> kCompareBlocks = {{
    {10, "EQ"},
    {11, "GT"},
    {12, "LT"},
    {13, "NE"},
    {14, "LE"},
    {15, "GE"},
}};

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

constexpr std::array<std::string_view, 4> kBlockInstructions = {"INC", "DEC", "MC", "MCR"};
constexpr std::array<std::string_view, 13> kFunctionBoxes = {
    "MOV", "ROR", "ROL", "SHR", "SHL", "CMP", "ADD", "SUB", "MUL", "DIV", "WAND", "WOR", "WXOR"};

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
    form.negated = cell.kind == 5;
    form.edge = cell.kind == 6 ? "rising" : cell.kind == 7 ? "falling" : "none";
    return form;
}

std::optional<LdForm> CoilForm(const GridCell& cell, std::string& reason) {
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
    if (cell.op[3] != "0")
        form.inputs.emplace_back("IN3", cell.op[3]);
    return form;
}

GridCell Cell(int kind, std::array<std::string, 4> op) {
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
    if (type == "NOT")
        return Cell(2, {"0", "0", "0", "0"});
    for (const auto& compare : kCompareBlocks) {
        if (type == compare.typeName)
            return Cell(compare.kind, {Input(form, "IN1"), Input(form, "IN2"), "0", "0"});
    }
    if (type == "TON" || type == "CTU")
        return Cell(8, {form.instanceName, Input(form, type == "TON" ? "PT" : "PV"), "0", "0"});
    if (Contains(kBlockInstructions, type))
        return Cell(9, {type, Input(form, "IN1"), "0", "0"});
    if (Contains(kFunctionBoxes, type)) {
        return Cell(16, {type, Input(form, "IN1"), Input(form, "IN2"), Input(form, "IN3")});
    }
    reason = "a block of type " + type + ", which Vornlet lacks";
    return std::nullopt;
}

}  // namespace

std::optional<LdForm> FormOfCell(const GridCell& cell, std::string& reason) {
    if (cell.kind >= 4 && cell.kind <= 7)
        return ContactForm(cell);
    if (cell.kind == 2)
        return Block("NOT", "IN", "OUT");
    for (const auto& compare : kCompareBlocks) {
        if (cell.kind == compare.kind) {
            LdForm form = Block(std::string(compare.typeName), "EN", "OUT");
            form.inputs = {{"IN1", cell.op[0]}, {"IN2", cell.op[1]}};
            return form;
        }
    }
    if (cell.kind == 8)
        return CoilForm(cell, reason);
    if (cell.kind == 9)
        return InstructionForm(cell);
    if (cell.kind == 16)
        return FunctionBoxForm(cell);
    reason = "no element";
    return std::nullopt;
}

std::optional<GridCell> CellOfForm(const LdForm& form, std::string& reason) {
    switch (form.shape) {
        case LdForm::Shape::Contact:
            if (form.negated && form.edge != "none") {
                reason = "a negated edge contact, which Vornlet lacks";
                return std::nullopt;
            }
            if (form.storage != "none") {
                reason = "a contact with storage " + form.storage + ", which Vornlet lacks";
                return std::nullopt;
            }
            return Cell(form.negated             ? 5
                        : form.edge == "rising"  ? 6
                        : form.edge == "falling" ? 7
                                                 : 4,
                        {form.variable, "0", "0", "0"});
        case LdForm::Shape::Coil:
            if (form.negated) {
                reason = "a negated coil, which Vornlet lacks";
                return std::nullopt;
            }
            for (const auto& coil : kCoilInstructions) {
                if (form.edge == coil.edge && form.storage == coil.storage)
                    return Cell(9, {std::string(coil.mnemonic), form.variable, "0", "0"});
            }
            if (form.edge != "none" || form.storage != "none") {
                reason = "a coil with both an edge and a storage, which Vornlet lacks";
                return std::nullopt;
            }
            return Cell(8, {form.variable, "0", "0", "0"});
        case LdForm::Shape::Block:
            break;
    }
    return BlockCell(form, reason);
}

}  // namespace vornlet
