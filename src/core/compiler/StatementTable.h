// The statement forms of the element kinds as the emitters read them: the load, AND and OR
// mnemonics and operand counts of the contacts and compares, as the instruction table gives
// them, and the words of every cell's instruction line, formed as the kinds' table says
// (core/codec/ElementKinds.h). Series translation, branch merge, listing generation and the sound
// translation all read it.
#pragma once

#include <array>
#include <string_view>

#include "core/codec/CellCodec.h"
#include "core/device/InstructionTable.h"

namespace vornlet {

struct StatementForms {
    ElementKind kind = ElementKind::Empty;
    std::string_view load;     // at the start of a block: column 0, or after a rung start
    std::string_view andForm;  // in series with the result so far
    std::string_view orForm;   // a branch of one instruction, in parallel with the result
    int operands = 0;          // 1 for a contact, 2 for a compare
};

// One row a contact or compare kind, in the order of their load forms in the instruction table.
inline constexpr auto kStatementForms = [] {
    constexpr size_t rows = [] {
        size_t n = 0;
        for (const InstructionRecord& r : kInstructions)
            n += r.form == StatementForm::Load ? 1 : 0;
        return n;
    }();
    std::array<StatementForms, rows> table{};
    size_t n = 0;
    for (const InstructionRecord& r : kInstructions) {
        if (r.form != StatementForm::Load)
            continue;
        table[n++] = {r.drawnBy, r.mnemonic, RecordOfKind(r.drawnBy, StatementForm::And)->mnemonic,
                      RecordOfKind(r.drawnBy, StatementForm::Or)->mnemonic, r.operands};
    }
    return table;
}();

// The forms of a contact or compare kind; nullptr for every other kind.
const StatementForms* FormsOfKind(ElementKind kind);
// The entry whose load, AND or OR mnemonic is word; nullptr when there is none.
const StatementForms* FormsOfLoad(std::string_view word);
const StatementForms* FormsOfAnd(std::string_view word);
// Whether word is the load, AND or OR mnemonic of a compare.
bool IsCompareMnemonic(std::string_view word);

// The words of a cell's instruction line: the mnemonic and the operands (a coil's set value
// and a function box's fourth operand are left out when they are "0"). No words for a kind
// that yields no line.
struct InstructionWords {
    std::array<std::string_view, 4> words{};
    size_t count = 0;
};
// loadForm: a contact or compare at the start of its chain (column 0); operand(k) reads
// operand k of the cell.
namespace statement_forms {
// How a kind's line is written, as the kinds' table says, in a form the emitters read with few
// branches: they ask for every cell.
struct LinePlan {
    std::string_view load;     // the mnemonic at the start of a block (a fixed one in both)
    std::string_view andForm;  // the mnemonic elsewhere
    uint8_t first = 0;         // the first operand written; 1 when operand 0 is the mnemonic
    uint8_t end = 0;           // one past the last operand written
    bool lastOptional = false;
    bool yields = false;
};
// One plan per row of the kinds' table, and a last one, no line, for a kind outside it.
inline constexpr auto kLinePlans = [] {
    std::array<LinePlan, kElementKinds.size() + 1> plans{};
    for (const ElementTraits& traits : kElementKinds) {
        const StatementShape& s = traits.statements;
        LinePlan& plan = plans[RowOfKind(traits.kind)];
        if (s.form == LineForm::Condition) {
            plan.load = RecordOfKind(traits.kind, StatementForm::Load)->mnemonic;
            plan.andForm = RecordOfKind(traits.kind, StatementForm::And)->mnemonic;
        } else if (s.form == LineForm::Fixed) {
            plan.load = plan.andForm = RecordOfKind(traits.kind, StatementForm::None)->mnemonic;
        }
        plan.first = s.firstOperand;
        plan.end = static_cast<uint8_t>(s.firstOperand + s.operandCount);
        plan.lastOptional = s.lastOptional;
        plan.yields = s.YieldsLine();
    }
    return plans;
}();
}  // namespace statement_forms

template <typename Operands>
InstructionWords CellInstructionWords(ElementKind kind, bool loadForm, const Operands& operand) {
    InstructionWords line;
    const statement_forms::LinePlan& plan = statement_forms::kLinePlans[RowOfKind(kind)];
    if (!plan.yields)
        return line;
    const auto add = [&line](std::string_view word) { line.words[line.count++] = word; };
    if (plan.first > 0)
        add(operand(0));
    else
        add(loadForm ? plan.load : plan.andForm);
    size_t end = plan.end;
    if (plan.lastOptional && operand(end - 1) == "0")
        --end;
    for (size_t k = plan.first; k < end; ++k)
        add(operand(k));
    return line;
}

}  // namespace vornlet
