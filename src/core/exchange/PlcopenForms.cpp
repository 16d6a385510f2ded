// The element table of the PLCopen exchange. Compare contacts are the IEC comparison blocks
// whose OUT passes the power that reaches EN when the comparison holds; INV is a NOT block;
// timer and counter coils are TON and CTU instances named after the device; SET, RST, PLS and
// PLF are coils with storage or edge; the function boxes are the IEC 61131-3 standard
// functions with EN and ENO, their OUT wired to the destination (INC and DEC are ADD and SUB
// of 1); CMP, MC and MCR, which have no standard function, are blocks of their mnemonic.
#include "core/exchange/PlcopenForms.h"

#include <algorithm>
#include <array>

#include "core/device/InstructionTable.h"

namespace vornlet {

namespace {

// The instruction table's PLCopen forms: an output instruction without a block type is a coil
// with an edge or storage; one whose block is its own mnemonic (MC, MCR) is a block with an
// IN1; a function box with inputs is a standard function, the others (CMP) blocks of their own.
bool IsCoilInstruction(const InstructionRecord& r) {
    return r.drawnBy == ElementKind::OutputInstruction && r.plcopen.typeName.empty();
}

bool IsOwnBlock(const InstructionRecord& r) {
    return r.drawnBy == ElementKind::OutputInstruction && r.plcopen.typeName == r.mnemonic;
}

bool IsStandardFunction(const InstructionRecord& r) {
    return r.drawnBy == ElementKind::FunctionBox && !r.plcopen.inputs[0].empty();
}

bool IsStepOfOne(const InstructionRecord& r) {
    return r.op == Op::Inc || r.op == Op::Dec;
}

template <typename Matches>
const InstructionRecord* FindRecord(Matches&& matches) {
    const auto it = std::ranges::find_if(kInstructions, matches);
    return it == kInstructions.end() ? nullptr : &*it;
}

// INC and DEC are ADD and SUB of this to the register itself.
constexpr std::string_view kStepOne = "K1";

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
    const InstructionRecord* record = FindInstruction(cell.op[0]);
    if (record != nullptr && IsCoilInstruction(*record)) {
        LdForm form;
        form.shape = LdForm::Shape::Coil;
        form.variable = cell.op[1];
        form.edge = record->plcopen.edge;
        form.storage = record->plcopen.storage;
        return form;
    }
    if (record != nullptr && IsStepOfOne(*record)) {
        const auto& inputs = record->plcopen.inputs;
        LdForm form = Block(std::string(record->plcopen.typeName), "EN", "ENO");
        form.inputs = {{std::string(inputs[0]), cell.op[1]},
                       {std::string(inputs[1]), std::string(kStepOne)}};
        form.outputs = {{"OUT", cell.op[1]}};
        return form;
    }
    LdForm form = Block(cell.op[0], "EN", "ENO");
    form.inputs = {{"IN1", cell.op[1]}};
    return form;
}

std::optional<LdForm> FunctionBoxForm(const GridCell& cell) {
    for (const InstructionRecord& record : kInstructions) {
        if (!IsStandardFunction(record) || cell.op[0] != record.mnemonic)
            continue;
        const PlcopenForm& function = record.plcopen;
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
    const InstructionRecord* step = FindRecord([&type](const InstructionRecord& r) {
        return IsStepOfOne(r) && r.plcopen.typeName == type;
    });
    if (step != nullptr && Input(form, "IN2") == kStepOne && out == in1 && out != "0")
        return MakeCell(ElementKind::OutputInstruction,
                        {std::string(step->mnemonic), out, "0", "0"});
    for (const InstructionRecord& record : kInstructions) {
        if (!IsStandardFunction(record) || type != record.plcopen.typeName)
            continue;
        const PlcopenForm& function = record.plcopen;
        const std::string first = Input(form, function.inputs[0]);
        if (function.inputs[1].empty())
            return MakeCell(ElementKind::FunctionBox,
                            {std::string(record.mnemonic), first, out, "0"});
        const std::string second = Input(form, function.inputs[1]);
        if (function.inputs[1] == "N")
            return MakeCell(ElementKind::FunctionBox,
                            {std::string(record.mnemonic), first, second, "0"});
        return MakeCell(ElementKind::FunctionBox,
                        {std::string(record.mnemonic), first, second, out});
    }
    return std::nullopt;
}

Result<GridCell> BlockCell(const LdForm& form) {
    const std::string& type = form.typeName;
    if (type == RecordOf(Op::Inv).plcopen.typeName)
        return MakeCell(ElementKind::Inverter, {"0", "0", "0", "0"});
    for (const CompareSign& compare : kCompareSigns) {
        if (type == compare.iec)
            return MakeCell(compare.kind, {Input(form, "IN1"), Input(form, "IN2"), "0", "0"});
    }
    if (type == "TON" || type == "CTU")
        return MakeCell(ElementKind::Coil,
                        {form.instanceName, Input(form, type == "TON" ? "PT" : "PV"), "0", "0"});
    if (FindRecord(
            [&type](const InstructionRecord& r) { return IsOwnBlock(r) && r.mnemonic == type; }))
        return MakeCell(ElementKind::OutputInstruction, {type, Input(form, "IN1"), "0", "0"});
    if (auto cell = StandardFunctionCell(form))
        return *cell;
    if (FindRecord([&type](const InstructionRecord& r) {
            return r.drawnBy == ElementKind::FunctionBox && !IsStandardFunction(r) &&
                   r.mnemonic == type;
        })) {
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
        return Block(std::string(RecordOf(Op::Inv).plcopen.typeName), "IN", "OUT");
    for (const CompareSign& compare : kCompareSigns) {
        if (cell.kind == compare.kind) {
            LdForm form = Block(std::string(compare.iec), "EN", "OUT");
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
            for (const InstructionRecord& coil : kInstructions) {
                if (IsCoilInstruction(coil) && form.edge == coil.plcopen.edge &&
                    form.storage == coil.plcopen.storage)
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
