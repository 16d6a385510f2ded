// The element table of the PLCopen exchange. Compare contacts are the IEC comparison blocks
// whose OUT passes the power that reaches EN when the comparison holds; INV is a NOT block;
// timer and counter coils are TON and CTU instances named after the device; SET, RST, PLS and
// PLF are coils with storage or edge; the function boxes are the IEC 61131-3 standard
// functions with EN and ENO, their OUT wired to the destination (INC and DEC are ADD and SUB
// of 1); CMP, MC and MCR, which have no standard function, are blocks of their mnemonic.
#include "exchange/PlcopenForms.h"

#include <array>

namespace vornlet {

namespace {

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

constexpr std::array<std::string_view, 2> kBlockInstructions = {"MC", "MCR"};

// A function box as a standard function: its operands' inputs, and the one it stores in OUT.
struct StandardFunction {
    std::string_view mnemonic;
    std::string_view typeName;
    std::array<std::string_view, 2> inputs;
};

constexpr std::array<StandardFunction, 12> kStandardFunctions = {{
    {"MOV", "MOVE", {"IN", ""}},
    {"ADD", "ADD", {"IN1", "IN2"}},
    {"SUB", "SUB", {"IN1", "IN2"}},
    {"MUL", "MUL", {"IN1", "IN2"}},
    {"DIV", "DIV", {"IN1", "IN2"}},
    {"WAND", "AND", {"IN1", "IN2"}},
    {"WOR", "OR", {"IN1", "IN2"}},
    {"WXOR", "XOR", {"IN1", "IN2"}},
    {"ROR", "ROR", {"IN", "N"}},
    {"ROL", "ROL", {"IN", "N"}},
    {"SHR", "SHR", {"IN", "N"}},
    {"SHL", "SHL", {"IN", "N"}},
}};

// INC and DEC are ADD and SUB of this to the register itself.
constexpr std::string_view kStepOne = "K1";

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
    form.negated = cell.kind == ElementKind::NormallyClosed;
    form.edge = cell.kind == ElementKind::RisingEdge    ? "rising"
                : cell.kind == ElementKind::FallingEdge ? "falling"
                                                        : "none";
    return form;
}

// An element that has no form on the other side.
Problem Lacking(std::string reason) {
    return {std::move(reason), {}, Failure::Refused};
}

Result<std::optional<LdForm>> CoilForm(const GridCell& cell) {
    if (cell.op[1] == "0") {
        LdForm form;
        form.shape = LdForm::Shape::Coil;
        form.variable = cell.op[0];
        return form;
    }
    const bool timer = cell.op[0].starts_with('T');
    if (!timer && !cell.op[0].starts_with('C')) {
        return Lacking("a set value on a coil that drives neither a timer nor a counter");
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
    if (cell.op[0] == "INC" || cell.op[0] == "DEC") {
        LdForm form = Block(cell.op[0] == "INC" ? "ADD" : "SUB", "EN", "ENO");
        form.inputs = {{"IN1", cell.op[1]}, {"IN2", std::string(kStepOne)}};
        form.outputs = {{"OUT", cell.op[1]}};
        return form;
    }
    LdForm form = Block(cell.op[0], "EN", "ENO");
    form.inputs = {{"IN1", cell.op[1]}};
    return form;
}

std::optional<LdForm> FunctionBoxForm(const GridCell& cell) {
    for (const auto& function : kStandardFunctions) {
        if (cell.op[0] != function.mnemonic)
            continue;
        LdForm form = Block(std::string(function.typeName), "EN", "ENO");
        const bool binary = !function.inputs[1].empty();
        form.inputs = {{std::string(function.inputs[0]), cell.op[1]}};
        if (binary)
            form.inputs.emplace_back(std::string(function.inputs[1]), cell.op[2]);
        // ROR d n and the shifts store in the register they read.
        const bool inPlace = function.inputs[1] == "N";
        form.outputs = {{"OUT", binary && !inPlace ? cell.op[3] : cell.op[inPlace ? 1 : 2]}};
        return form;
    }
    LdForm form = Block(cell.op[0], "EN", "ENO");
    form.inputs = {{"IN1", cell.op[1]}, {"IN2", cell.op[2]}};
    if (cell.op[3] != "0")
        form.inputs.emplace_back("IN3", cell.op[3]);
    return form;
}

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

// The variable the block's output name is wired to, or "0".
std::string Output(const LdForm& form, std::string_view name) {
    for (const auto& [parameter, expression] : form.outputs) {
        if (parameter == name)
            return expression;
    }
    return "0";
}

std::optional<GridCell> StandardFunctionCell(const LdForm& form) {
    const std::string& type = form.typeName;
    const std::string in1 = Input(form, "IN1");
    const std::string out = Output(form, "OUT");
    if ((type == "ADD" || type == "SUB") && Input(form, "IN2") == kStepOne && out == in1 &&
        out != "0")
        return MakeCell(ElementKind::OutputInstruction,
                        {type == "ADD" ? "INC" : "DEC", out, "0", "0"});
    for (const auto& function : kStandardFunctions) {
        if (type != function.typeName)
            continue;
        const std::string first = Input(form, function.inputs[0]);
        if (function.inputs[1].empty())
            return MakeCell(ElementKind::FunctionBox,
                            {std::string(function.mnemonic), first, out, "0"});
        const std::string second = Input(form, function.inputs[1]);
        if (function.inputs[1] == "N")
            return MakeCell(ElementKind::FunctionBox,
                            {std::string(function.mnemonic), first, second, "0"});
        return MakeCell(ElementKind::FunctionBox,
                        {std::string(function.mnemonic), first, second, out});
    }
    return std::nullopt;
}

Result<GridCell> BlockCell(const LdForm& form) {
    const std::string& type = form.typeName;
    if (type == "NOT")
        return MakeCell(ElementKind::Inverter, {"0", "0", "0", "0"});
    for (const auto& compare : kCompareBlocks) {
        if (type == compare.typeName)
            return MakeCell(compare.kind, {Input(form, "IN1"), Input(form, "IN2"), "0", "0"});
    }
    if (type == "TON" || type == "CTU")
        return MakeCell(ElementKind::Coil,
                        {form.instanceName, Input(form, type == "TON" ? "PT" : "PV"), "0", "0"});
    if (Contains(kBlockInstructions, type))
        return MakeCell(ElementKind::OutputInstruction, {type, Input(form, "IN1"), "0", "0"});
    if (auto cell = StandardFunctionCell(form))
        return *cell;
    if (type == "CMP") {
        return MakeCell(ElementKind::FunctionBox,
                        {type, Input(form, "IN1"), Input(form, "IN2"), Input(form, "IN3")});
    }
    if (type == "TOF" || type == "TP") {
        return Lacking("a " + type +
                       " block, where Vornlet's timers only delay switching on (TON)");
    }
    return Lacking("a block of type " + type + ", which Vornlet lacks");
}

}  // namespace

Result<std::optional<LdForm>> FormOfCell(const GridCell& cell) {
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
    switch (cell.kind) {
        case ElementKind::Coil:
            return CoilForm(cell);
        case ElementKind::OutputInstruction:
            return InstructionForm(cell);
        case ElementKind::FunctionBox:
            return FunctionBoxForm(cell);
        case ElementKind::Empty:
        case ElementKind::HorizontalLine:
        case ElementKind::VerticalLink:
            return std::nullopt;
        default:
            return Lacking("an element of kind " + std::to_string(KindValue(cell.kind)) +
                           " has no PLCopen form");
    }
}

Result<GridCell> CellOfForm(const LdForm& form) {
    switch (form.shape) {
        case LdForm::Shape::Contact:
            if (form.negated && form.edge != "none") {
                return Lacking("a negated edge contact, which Vornlet lacks");
            }
            if (form.storage != "none") {
                return Lacking("a contact with storage " + form.storage + ", which Vornlet lacks");
            }
            return MakeCell(form.negated             ? ElementKind::NormallyClosed
                            : form.edge == "rising"  ? ElementKind::RisingEdge
                            : form.edge == "falling" ? ElementKind::FallingEdge
                                                     : ElementKind::NormallyOpen,
                            {form.variable, "0", "0", "0"});
        case LdForm::Shape::Coil:
            if (form.negated) {
                return Lacking("a negated coil, which Vornlet lacks");
            }
            for (const auto& coil : kCoilInstructions) {
                if (form.edge == coil.edge && form.storage == coil.storage)
                    return MakeCell(ElementKind::OutputInstruction,
                                    {std::string(coil.mnemonic), form.variable, "0", "0"});
            }
            if (form.edge != "none" || form.storage != "none") {
                return Lacking("a coil with both an edge and a storage, which Vornlet lacks");
            }
            return MakeCell(ElementKind::Coil, {form.variable, "0", "0", "0"});
        case LdForm::Shape::Block:
            break;
    }
    return BlockCell(form);
}

}  // namespace vornlet
