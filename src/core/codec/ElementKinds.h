// The element kinds and their traits: one row per kind with its label, toolbar picture,
// symbol, operands and statement forms. Every reader of a kind (codec, command entry, painter,
// compiler, exporters) takes what it needs of a kind from this table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vornlet {

// The kind of a cell. The numbers are the kind field of the cell text, which only the cell
// codec reads and writes (core/codec/CellCodec.h): never renumber. A kind read from a file may lie
// outside the table: it is carried unchanged and is no element.
enum class ElementKind : int {
    Empty = 0,
    HorizontalLine = 1,
    Inverter = 2,
    VerticalLink = 3,  // never stored as a kind: it sets the cell's link field
    NormallyOpen = 4,
    NormallyClosed = 5,
    RisingEdge = 6,
    FallingEdge = 7,
    Coil = 8,
    OutputInstruction = 9,
    CompareEqual = 10,
    CompareGreater = 11,
    CompareLess = 12,
    CompareNotEqual = 13,
    CompareLessEqual = 14,
    CompareGreaterEqual = 15,
    FunctionBox = 16,
};

// What an element is to the compiler and to the editor's keyboard entry.
enum class ElementFamily : uint8_t {
    None,      // an empty cell, or the vertical link, which is no cell content
    Wire,      // conducts and yields no statement
    Inverter,  // conducts, inverting the result so far
    Contact,   // conducts by a device's bit: load, AND and OR forms with one operand
    Compare,   // conducts by a compare of two values: load, AND and OR forms with two
    Output,    // ends a line in the last column and acts on the result
};

// The routine that draws the element in its cell (the paint layer maps each to a function).
enum class ElementSymbol : uint8_t {
    None,
    HorizontalLine,
    Inverter,
    NormallyOpenContact,
    NormallyClosedContact,
    RisingContact,
    FallingContact,
    Coil,  // the plain coil, or the timer/counter coil when its device is a timer or counter
    Instruction,
    CompareContact,  // with the kind's sign between the plates
    FunctionBox,
};

// How the command interpreter takes the typed text for the kind.
enum class OperandForm : uint8_t {
    Never,       // no command places the kind
    AtOnce,      // placed at once as a cell without operands; the text is ignored
    Link,        // sets the cursor cell's vertical link; the text is ignored
    Device,      // the first item, taken without looking whether there is one
    CoilDevice,  // the first item; with the second, the set value, when the text names a
                 // timer or counter ("C" or "T" in it)
    Values,      // the first two items
    Mnemonic,    // the first item one of the kind's mnemonics, and as many items as it takes
};

// Whether the kind's element is made from a typed text: the editor shows the command window.
constexpr bool IsTyped(OperandForm form) {
    return form == OperandForm::Device || form == OperandForm::CoilDevice ||
           form == OperandForm::Values || form == OperandForm::Mnemonic;
}

// What one stored operand of an element is.
enum class OperandUse : uint8_t {
    Unused,    // stored as "0"
    Device,    // a device whose name the sheet shows under the element
    SetValue,  // a timer's or counter's set value, "0" for a plain coil
    Value,     // a compared value, a device or a constant
    Mnemonic,  // the instruction the element stands for
    Operand,   // an operand of that instruction
};

// A Mnemonic form takes items typed items (the mnemonic included): exactly that many, or at
// least that many, of which the first items are stored. The mnemonics it accepts are the
// instruction table's (core/device/InstructionTable.h): those the kind draws with items - 1
// operands, or with any number where the count is a least one.
struct MnemonicItems {
    size_t items;
    bool exact;
};

struct OperandShape {
    OperandForm form = OperandForm::Never;
    bool lastColumn = false;  // placed in the last column of the cursor's line, not at the cursor
    std::array<OperandUse, 4> uses{};
    std::string_view prompt;                   // the command window's hint of what to type
    std::span<const MnemonicItems> mnemonics;  // of a Mnemonic form
};

// How the kind's instruction line is formed. Its mnemonics are the instruction table's, in the
// records of the instructions the kind draws (compiler/StatementTable.h reads them).
enum class LineForm : uint8_t {
    None,         // no line
    Condition,    // a contact or compare: its load form at the start of a block, else its AND
                  // form; its OR form when a one-instruction branch is merged
    Fixed,        // the one instruction the kind draws
    FromOperand,  // the first operand is the mnemonic
};

// The line's form, then the operands from firstOperand on, operandCount of them, the last left
// out when it is "0" and lastOptional is set.
struct StatementShape {
    LineForm form = LineForm::None;
    uint8_t firstOperand = 0;
    uint8_t operandCount = 0;
    bool lastOptional = false;

    constexpr bool YieldsLine() const { return form != LineForm::None; }
};

struct ElementTraits {
    ElementKind kind;
    std::string_view label;  // the toolbar button's tip
    int picture;             // index into the shared picture list; -1 for none
    std::string_view key;    // the key that chooses the kind in the editor, empty for none
    ElementFamily family;
    ElementSymbol symbol;
    OperandShape operands;
    StatementShape statements;
};

namespace kinds {

inline constexpr std::array<MnemonicItems, 1> kOutputForms = {{{2, false}}};
inline constexpr std::array<MnemonicItems, 2> kBoxForms = {{{3, true}, {4, true}}};

inline constexpr std::array<OperandUse, 4> kNone{};
inline constexpr std::array<OperandUse, 4> kDevice{OperandUse::Device};
inline constexpr std::array<OperandUse, 4> kValues{OperandUse::Value, OperandUse::Value};

constexpr OperandShape Typed(OperandForm form, std::array<OperandUse, 4> uses,
                             std::string_view prompt, bool lastColumn = false,
                             std::span<const MnemonicItems> mnemonics = {}) {
    return {form, lastColumn, uses, prompt, mnemonics};
}
constexpr OperandShape Untyped(OperandForm form) {
    return {form, false, kNone, {}, {}};
}
// No instruction line: an empty cell, a wire, the vertical link.
inline constexpr StatementShape kNoLine{};
// The kind's one instruction, then count operands.
constexpr StatementShape OneMnemonic(uint8_t count, bool lastOptional) {
    return {LineForm::Fixed, 0, count, lastOptional};
}
// The first operand is the mnemonic, then count operands.
constexpr StatementShape MnemonicFirst(uint8_t count, bool lastOptional) {
    return {LineForm::FromOperand, 1, count, lastOptional};
}
constexpr StatementShape Conditions(uint8_t operands) {
    return {LineForm::Condition, 0, operands, false};
}

}  // namespace kinds

// One row per kind, in the order of the kinds' numbers.
inline constexpr std::array<ElementTraits, 17> kElementKinds = [] {
    using namespace kinds;
    using F = OperandForm;
    using K = ElementKind;
    using S = ElementSymbol;
    using U = OperandUse;
    const OperandShape never = Untyped(F::Never);
    const OperandShape atOnce = Untyped(F::AtOnce);
    const OperandShape contact = Typed(F::Device, kDevice, "device, e.g. X000");
    const OperandShape compare = Typed(F::Values, kValues, "two values, e.g. D000,K10");
    const ElementFamily c = ElementFamily::Compare;
    return std::array<ElementTraits, 17>{{
        {K::Empty, "Empty cell", -1, "", ElementFamily::None, S::None, never, kNoLine},
        {K::HorizontalLine, "Horizontal line", 7, "Space", ElementFamily::Wire, S::HorizontalLine,
         atOnce, kNoLine},
        {K::Inverter, "INV", 10, "I", ElementFamily::Inverter, S::Inverter, atOnce,
         OneMnemonic(0, false)},
        {K::VerticalLink, "Vertical link", 6, "\\", ElementFamily::None, S::None, Untyped(F::Link),
         kNoLine},
        {K::NormallyOpen, "Normally open contact", 2, "N", ElementFamily::Contact,
         S::NormallyOpenContact, contact, Conditions(1)},
        {K::NormallyClosed, "Normally closed contact", 3, "C", ElementFamily::Contact,
         S::NormallyClosedContact, contact, Conditions(1)},
        {K::RisingEdge, "Rising edge contact", 12, "R", ElementFamily::Contact, S::RisingContact,
         contact, Conditions(1)},
        {K::FallingEdge, "Falling edge contact", 11, "F", ElementFamily::Contact, S::FallingContact,
         contact, Conditions(1)},
        {K::Coil, "Coil", 8, "O", ElementFamily::Output, S::Coil,
         Typed(F::CoilDevice, {U::Device, U::SetValue}, "device, e.g. Y000, or T000,K10", true),
         OneMnemonic(2, true)},
        {K::OutputInstruction, "Output instruction", 9, "S", ElementFamily::Output, S::Instruction,
         Typed(F::Mnemonic, {U::Mnemonic, U::Device}, "instruction,device, e.g. SET,Y000", true,
               kOutputForms),
         MnemonicFirst(1, false)},
        {K::CompareEqual, "Compare contact =", 36, "1", c, S::CompareContact, compare,
         Conditions(2)},
        {K::CompareGreater, "Compare contact >", 37, "2", c, S::CompareContact, compare,
         Conditions(2)},
        {K::CompareLess, "Compare contact <", 38, "3", c, S::CompareContact, compare,
         Conditions(2)},
        {K::CompareNotEqual, "Compare contact <>", 39, "4", c, S::CompareContact, compare,
         Conditions(2)},
        {K::CompareLessEqual, "Compare contact <=", 40, "5", c, S::CompareContact, compare,
         Conditions(2)},
        {K::CompareGreaterEqual, "Compare contact >=", 41, "6", c, S::CompareContact, compare,
         Conditions(2)},
        {K::FunctionBox, "Function box", 42, "B", ElementFamily::Output, S::FunctionBox,
         Typed(F::Mnemonic, {U::Mnemonic, U::Operand, U::Operand, U::Operand},
               "instruction,operands, e.g. MOV,D000,D001", true, kBoxForms),
         MnemonicFirst(3, true)},
    }};
}();

// The index of a kind's row, for tables kept beside kElementKinds; kElementKinds.size() for a
// kind outside the table (read from a file), which is no element.
constexpr size_t RowOfKind(ElementKind kind) {
    const auto k = static_cast<size_t>(static_cast<unsigned>(static_cast<int>(kind)));
    return k < kElementKinds.size() ? k : kElementKinds.size();
}
// The row of a kind; nullptr for a kind outside the table.
constexpr const ElementTraits* TraitsOf(ElementKind kind) {
    const size_t row = RowOfKind(kind);
    return row < kElementKinds.size() ? &kElementKinds[row] : nullptr;
}
// The family of a kind; None for a kind outside the table.
constexpr ElementFamily FamilyOf(ElementKind kind) {
    const size_t row = RowOfKind(kind);
    return row < kElementKinds.size() ? kElementKinds[row].family : ElementFamily::None;
}

// The four contacts on a device.
constexpr bool IsContact(ElementKind kind) {
    return FamilyOf(kind) == ElementFamily::Contact;
}
// The six compare contacts.
constexpr bool IsCompare(ElementKind kind) {
    return FamilyOf(kind) == ElementFamily::Compare;
}
// A contact or a compare: an element with load, AND and OR forms.
constexpr bool IsCondition(ElementKind kind) {
    return IsContact(kind) || IsCompare(kind);
}
// The elements that end a line in the last column: coil, output instruction, function box.
constexpr bool IsOutput(ElementKind kind) {
    return FamilyOf(kind) == ElementFamily::Output;
}
// The cells power passes through: lines, INVs, contacts and compares.
constexpr bool Conducts(ElementKind kind) {
    const ElementFamily family = FamilyOf(kind);
    return family == ElementFamily::Wire || family == ElementFamily::Inverter ||
           family == ElementFamily::Contact || family == ElementFamily::Compare;
}
// The condition family of a contact kind: normally open and closed contacts on one device read
// one condition, so both give the normally open kind.
constexpr ElementKind ConditionFamily(ElementKind kind) {
    return kind == ElementKind::NormallyClosed ? ElementKind::NormallyOpen : kind;
}

namespace kinds {
constexpr bool RowsInOrder() {
    for (size_t k = 0; k < kElementKinds.size(); ++k) {
        if (static_cast<size_t>(kElementKinds[k].kind) != k)
            return false;
    }
    return true;
}
static_assert(RowsInOrder(), "kElementKinds holds the kinds in the order of their numbers");
}  // namespace kinds

}  // namespace vornlet
