// The statement forms of the element kinds: the load, AND and OR mnemonics and operand counts
// of the contacts and compares, as the instruction table gives them, and the words of every
// cell's instruction line. Series translation, branch merge, listing generation and the sound
// translation all read it.
#pragma once

#include <array>
#include <string_view>

#include "device/InstructionTable.h"
#include "sheet/CellCodec.h"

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
template <typename Operands>
InstructionWords CellInstructionWords(ElementKind kind, bool loadForm, const Operands& operand) {
    InstructionWords line;
    const auto add = [&line](std::string_view word) { line.words[line.count++] = word; };
    if (kind == ElementKind::Inverter) {
        add(MnemonicOf(Op::Inv));
    } else if (const StatementForms* forms = FormsOfKind(kind)) {
        add(loadForm ? forms->load : forms->andForm);
        for (int k = 0; k < forms->operands; ++k)
            add(operand(static_cast<size_t>(k)));
    } else if (kind == ElementKind::Coil) {
        add(MnemonicOf(Op::Out));
        add(operand(0));
        if (operand(1) != "0")
            add(operand(1));
    } else if (kind == ElementKind::OutputInstruction) {
        add(operand(0));
        add(operand(1));
    } else if (kind == ElementKind::FunctionBox) {
        for (size_t k = 0; k < 3; ++k)
            add(operand(k));
        if (operand(3) != "0")
            add(operand(3));
    }
    return line;
}

}  // namespace vornlet
