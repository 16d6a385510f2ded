// The controller's instructions, one record each: the mnemonic, what it does, the roles of its
// operands, the element kind that draws it, its place among a contact's load, AND and OR
// forms, its IEC instruction list and PLCopen forms, and the runtime code it loads as. The
// decoder, the compiler's emitters and operand check, the command window, the exporters, the
// controller's loader, live mode and the proofs all read these records.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/codec/CellCodec.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

enum class Op : uint8_t {
    Ld,
    Ldi,
    Ldp,
    Ldf,  // push a contact's value, inverted, or its rising or falling edge
    And,
    Ani,
    Andp,
    Andf,  // the same, combined into the current result
    Or,
    Ori,
    Orp,
    Orf,
    LdCompare,
    AndCompare,
    OrCompare,
    Anb,
    Orb,  // combine the top two results
    Mps,
    Mrd,
    Mpp,  // the output stack
    Inv,
    Out,
    Set,
    Rst,
    Pls,
    Plf,
    Inc,
    Dec,
    Mc,
    Mcr,
    Mov,
    Add,
    Sub,
    Mul,
    Div,
    Wand,
    Wor,
    Wxor,
    Cmp,
    Ror,
    Rol,
    Shr,
    Shl,
    End,
};

enum class Comparison : uint8_t { Equal, Greater, Less, NotEqual, LessEqual, GreaterEqual };

// What a statement does with the current result.
enum class OpClass : uint8_t {
    Load,     // pushes a new result
    Combine,  // changes the current result: AND, OR forms and INV
    Block,    // ANB, ORB
    Stack,    // MPS, MRD, MPP
    Output,   // acts on the current result and leaves it as it is
    End,
};

// The compact instructions of the controller's runtime. OUT and RST load as the code of the
// device they act on.
enum class Code : uint8_t {
    Ld,
    Ldi,
    Ldp,
    Ldf,
    And,
    Ani,
    Andp,
    Andf,
    Or,
    Ori,
    Orp,
    Orf,
    LdCmp,
    AndCmp,
    OrCmp,
    Anb,
    Orb,
    Mps,
    Mrd,
    Mpp,
    Inv,
    OutBit,
    OutTimer,
    OutCounter,
    SetBit,
    RstBit,
    RstTimer,
    RstCounter,
    RstWord,
    Pls,
    Plf,
    Inc,
    Dec,
    Mc,
    Mcr,
    Mov,
    Add,
    Sub,
    Mul,
    Div,
    Wand,
    Wor,
    Wxor,
    Cmp,
    Ror,
    Rol,
    Shr,
    Shl,
    End,
};

// A contact's or compare's three statement forms: at the start of a block (column 0, or
// after a rung start), in series with the result so far, and as a branch of one instruction
// in parallel with it.
enum class StatementForm : uint8_t { None, Load, And, Or };

// How the PLCopen exchange writes an instruction that is not a plain contact or coil: as a
// coil with an edge or storage, or as a block with its type and the inputs of its operands.
struct PlcopenForm {
    std::string_view typeName;  // a block's type: an IEC standard function or the mnemonic
    std::string_view edge = "none";
    std::string_view storage = "none";
    std::array<std::string_view, 2> inputs{};  // the inputs the first operands feed
};

// The runtime code of each device an instruction may act on.
struct RuntimeCodes {
    Code bit;
    Code timer;
    Code counter;
    Code word;
    constexpr RuntimeCodes(Code all) : bit(all), timer(all), counter(all), word(all) {}
    constexpr RuntimeCodes(Code b, Code t, Code c, Code w)
        : bit(b), timer(t), counter(c), word(w) {}
};

struct InstructionRecord {
    std::string_view mnemonic;
    Op op = Op::End;
    OpClass opClass = OpClass::End;
    std::array<OperandRole, 3> roles{};
    uint8_t operands = 0;                      // the roles used, in the order written
    uint8_t optionalOperands = 0;              // of those, how many at the end may be left out
    ElementKind drawnBy = ElementKind::Empty;  // Empty: no element draws it
    StatementForm form = StatementForm::None;
    Comparison comparison = Comparison::Equal;  // of the compare forms
    std::string_view il;                        // the IEC IL operator that does its work
    PlcopenForm plcopen{};
    RuntimeCodes codes = Code::End;
    bool hinted = false;  // named in the command window's hint line
};

// The outcomes of comparing a with b, one bit each; a compare accepts those of its mask.
inline constexpr uint8_t kOutcomeGreater = 1;
inline constexpr uint8_t kOutcomeEqual = 2;
inline constexpr uint8_t kOutcomeLess = 4;

// The signs of the compares, written once: the compare mnemonics are the load, AND and OR
// prefixes with each of them, and the IEC operators are their names.
struct CompareSign {
    std::string_view sign;
    Comparison comparison;
    ElementKind kind;
    std::string_view iec;
    uint8_t outcomes;  // the outcomes the compare accepts
};
inline constexpr std::array<CompareSign, 6> kCompareSigns{{
    {"=", Comparison::Equal, ElementKind::CompareEqual, "EQ", kOutcomeEqual},
    {">", Comparison::Greater, ElementKind::CompareGreater, "GT", kOutcomeGreater},
    {"<", Comparison::Less, ElementKind::CompareLess, "LT", kOutcomeLess},
    {"<>", Comparison::NotEqual, ElementKind::CompareNotEqual, "NE",
     kOutcomeGreater | kOutcomeLess},
    {"<=", Comparison::LessEqual, ElementKind::CompareLessEqual, "LE",
     kOutcomeLess | kOutcomeEqual},
    {">=", Comparison::GreaterEqual, ElementKind::CompareGreaterEqual, "GE",
     kOutcomeGreater | kOutcomeEqual},
}};

// The sign of a compare kind; nullptr for every other kind.
constexpr const CompareSign* CompareSignOf(ElementKind kind) {
    for (const CompareSign& sign : kCompareSigns) {
        if (sign.kind == kind)
            return &sign;
    }
    return nullptr;
}

static_assert(
    [] {
        for (size_t i = 0; i < kCompareSigns.size(); ++i) {
            if (static_cast<size_t>(kCompareSigns[i].comparison) != i)
                return false;
        }
        return true;
    }(),
    "kCompareSigns is in the order of Comparison");

// The outcomes a comparison accepts, and the outcome of comparing x with y: branch-free, so
// that compares cost the scan no mispredicted jumps.
constexpr uint8_t OutcomesOf(Comparison comparison) {
    return kCompareSigns[static_cast<size_t>(comparison)].outcomes;
}
constexpr uint8_t OutcomeOf(int x, int y) {
    return static_cast<uint8_t>((x > y) * kOutcomeGreater | (x == y) * kOutcomeEqual |
                                (x < y) * kOutcomeLess);
}

namespace instruction_table_detail {

using R = OperandRole;
using K = ElementKind;
using F = StatementForm;
using C = OpClass;

constexpr InstructionRecord Head(std::string_view m, Op op, C cls) {
    InstructionRecord r;
    r.mnemonic = m;
    r.op = op;
    r.opClass = cls;
    return r;
}

constexpr InstructionRecord Contact(std::string_view m, Op op, C cls, K kind, F form, Code code) {
    InstructionRecord r = Head(m, op, cls);
    r.roles = {R::Contact};
    r.operands = 1;
    r.drawnBy = kind;
    r.form = form;
    r.codes = code;
    return r;
}

constexpr InstructionRecord Hinted(InstructionRecord r) {
    r.hinted = true;
    return r;
}

constexpr InstructionRecord Bare(std::string_view m, Op op, C cls, Code code,
                                 std::string_view il = {}) {
    InstructionRecord r = Head(m, op, cls);
    r.il = il;
    r.codes = code;
    return r;
}

// An output instruction (kind 9) or a function box (kind 16).
constexpr InstructionRecord Output(std::string_view m, Op op, K kind,
                                   std::array<OperandRole, 3> roles, uint8_t operands,
                                   RuntimeCodes codes, std::string_view il, PlcopenForm plcopen) {
    InstructionRecord r = Head(m, op, C::Output);
    r.roles = roles;
    r.operands = operands;
    r.drawnBy = kind;
    r.codes = codes;
    r.il = il;
    r.plcopen = plcopen;
    return r;
}

constexpr PlcopenForm WordFunction(std::string_view type) {
    return {type, "none", "none", {"IN1", "IN2"}};
}
constexpr PlcopenForm ShiftFunction(std::string_view type) {
    return {type, "none", "none", {"IN", "N"}};
}

constexpr std::array<InstructionRecord, 23> kNamedRecords{{
    Contact("LD", Op::Ld, C::Load, K::NormallyOpen, F::Load, Code::Ld),
    Contact("LDI", Op::Ldi, C::Load, K::NormallyClosed, F::Load, Code::Ldi),
    Contact("LDP", Op::Ldp, C::Load, K::RisingEdge, F::Load, Code::Ldp),
    Contact("LDF", Op::Ldf, C::Load, K::FallingEdge, F::Load, Code::Ldf),
    Contact("AND", Op::And, C::Combine, K::NormallyOpen, F::And, Code::And),
    Contact("ANI", Op::Ani, C::Combine, K::NormallyClosed, F::And, Code::Ani),
    Contact("ANDP", Op::Andp, C::Combine, K::RisingEdge, F::And, Code::Andp),
    Contact("ANDF", Op::Andf, C::Combine, K::FallingEdge, F::And, Code::Andf),
    Contact("OR", Op::Or, C::Combine, K::NormallyOpen, F::Or, Code::Or),
    Contact("ORI", Op::Ori, C::Combine, K::NormallyClosed, F::Or, Code::Ori),
    Contact("ORP", Op::Orp, C::Combine, K::RisingEdge, F::Or, Code::Orp),
    Contact("ORF", Op::Orf, C::Combine, K::FallingEdge, F::Or, Code::Orf),
    Bare("ANB", Op::Anb, C::Block, Code::Anb, "AND"),
    Bare("ORB", Op::Orb, C::Block, Code::Orb, "OR"),
    Bare("MPS", Op::Mps, C::Stack, Code::Mps),
    Bare("MRD", Op::Mrd, C::Stack, Code::Mrd),
    Bare("MPP", Op::Mpp, C::Stack, Code::Mpp),
    [] {
        InstructionRecord inv = Bare("INV", Op::Inv, C::Combine, Code::Inv, "NOT");
        inv.drawnBy = K::Inverter;
        inv.plcopen = {"NOT"};
        return inv;
    }(),
    [] {
        InstructionRecord out =
            Output("OUT", Op::Out, K::Coil, {R::Coil, R::SetValue}, 2,
                   {Code::OutBit, Code::OutTimer, Code::OutCounter, Code::OutBit}, "ST", {});
        out.optionalOperands = 1;
        return out;
    }(),
    Hinted(Output("SET", Op::Set, K::OutputInstruction, {R::Latch}, 1, Code::SetBit, "S",
                  {{}, "none", "set"})),
    Hinted(Output("RST", Op::Rst, K::OutputInstruction, {R::Reset}, 1,
                  {Code::RstBit, Code::RstTimer, Code::RstCounter, Code::RstWord}, "R",
                  {{}, "none", "reset"})),
    Hinted(Output("PLS", Op::Pls, K::OutputInstruction, {R::Pulse}, 1, Code::Pls, {},
                  {{}, "rising", "none"})),
    Hinted(Output("PLF", Op::Plf, K::OutputInstruction, {R::Pulse}, 1, Code::Plf, {},
                  {{}, "falling", "none"})),
}};

// A compare mnemonic: a prefix and a sign, kept in static storage that the records point at.
struct CompareName {
    std::array<char, 6> text{};
    size_t size = 0;
    constexpr std::string_view View() const { return {text.data(), size}; }
};

// A compare's three forms are named as the normally open contact's.
constexpr std::string_view FormOfOpen(F form) {
    for (const InstructionRecord& r : kNamedRecords) {
        if (r.drawnBy == K::NormallyOpen && r.form == form)
            return r.mnemonic;
    }
    return {};
}

inline constexpr std::array<std::string_view, 3> kComparePrefixes = {
    FormOfOpen(F::Load), FormOfOpen(F::And), FormOfOpen(F::Or)};

inline constexpr std::array<CompareName, 18> kCompareNames = [] {
    std::array<CompareName, 18> names{};
    size_t n = 0;
    for (const std::string_view prefix : kComparePrefixes) {
        for (const CompareSign& sign : kCompareSigns) {
            CompareName& name = names[n++];
            for (const char ch : prefix)
                name.text[name.size++] = ch;
            for (const char ch : sign.sign)
                name.text[name.size++] = ch;
        }
    }
    return names;
}();

constexpr std::array<InstructionRecord, 18> CompareRecords() {
    constexpr Op ops[] = {Op::LdCompare, Op::AndCompare, Op::OrCompare};
    constexpr C classes[] = {C::Load, C::Combine, C::Combine};
    constexpr F forms[] = {F::Load, F::And, F::Or};
    constexpr Code codes[] = {Code::LdCmp, Code::AndCmp, Code::OrCmp};
    std::array<InstructionRecord, 18> records{};
    size_t n = 0;
    for (size_t p = 0; p < kComparePrefixes.size(); ++p) {
        for (const CompareSign& sign : kCompareSigns) {
            InstructionRecord r = Head(kCompareNames[n].View(), ops[p], classes[p]);
            r.roles = {R::Word, R::Word};
            r.operands = 2;
            r.drawnBy = sign.kind;
            r.form = forms[p];
            r.comparison = sign.comparison;
            r.il = sign.iec;
            r.plcopen = {sign.iec, "none", "none", {"IN1", "IN2"}};
            r.codes = codes[p];
            records[n++] = r;
        }
    }
    return records;
}

// INC and DEC are ADD and SUB of one to the register itself; MC, MCR and CMP have no IEC
// standard function and are blocks of their own mnemonic.
constexpr std::array<InstructionRecord, 18> kOutputRecords{{
    Output("INC", Op::Inc, K::OutputInstruction, {R::Register}, 1, Code::Inc, "ADD",
           WordFunction("ADD")),
    Output("DEC", Op::Dec, K::OutputInstruction, {R::Register}, 1, Code::Dec, "SUB",
           WordFunction("SUB")),
    Hinted(Output("MC", Op::Mc, K::OutputInstruction, {R::Nesting}, 1, Code::Mc, {}, {"MC"})),
    Hinted(Output("MCR", Op::Mcr, K::OutputInstruction, {R::Nesting}, 1, Code::Mcr, {}, {"MCR"})),
    Output("MOV", Op::Mov, K::FunctionBox, {R::Word, R::Register}, 2, Code::Mov, {},
           {"MOVE", "none", "none", {"IN", ""}}),
    Output("ADD", Op::Add, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Add, "ADD",
           WordFunction("ADD")),
    Output("SUB", Op::Sub, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Sub, "SUB",
           WordFunction("SUB")),
    Output("MUL", Op::Mul, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Mul, "MUL",
           WordFunction("MUL")),
    Output("DIV", Op::Div, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Div, "DIV",
           WordFunction("DIV")),
    Output("WAND", Op::Wand, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Wand, "AND",
           WordFunction("AND")),
    Output("WOR", Op::Wor, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Wor, "OR",
           WordFunction("OR")),
    Output("WXOR", Op::Wxor, K::FunctionBox, {R::Word, R::Word, R::Register}, 3, Code::Wxor, "XOR",
           WordFunction("XOR")),
    Output("CMP", Op::Cmp, K::FunctionBox, {R::Word, R::Word, R::CompareBits}, 3, Code::Cmp, {},
           {"CMP"}),
    Output("ROR", Op::Ror, K::FunctionBox, {R::Register, R::Word}, 2, Code::Ror, "ROR",
           ShiftFunction("ROR")),
    Output("ROL", Op::Rol, K::FunctionBox, {R::Register, R::Word}, 2, Code::Rol, "ROL",
           ShiftFunction("ROL")),
    Output("SHR", Op::Shr, K::FunctionBox, {R::Register, R::Word}, 2, Code::Shr, "SHR",
           ShiftFunction("SHR")),
    Output("SHL", Op::Shl, K::FunctionBox, {R::Register, R::Word}, 2, Code::Shl, "SHL",
           ShiftFunction("SHL")),
    Bare("END", Op::End, C::End, Code::End),
}};

constexpr auto kCompareRecords = CompareRecords();

}  // namespace instruction_table_detail

// Every instruction: the contacts, ANB to MPP, INV, OUT and the coil instructions, the
// compares, then the other output instructions and the function boxes, END last.
inline constexpr auto kInstructions = [] {
    using namespace instruction_table_detail;
    std::array<InstructionRecord,
               kNamedRecords.size() + kCompareRecords.size() + kOutputRecords.size()>
        all{};
    size_t n = 0;
    for (const auto& r : kNamedRecords)
        all[n++] = r;
    for (const auto& r : kCompareRecords)
        all[n++] = r;
    for (const auto& r : kOutputRecords)
        all[n++] = r;
    return all;
}();

namespace instruction_table_detail {
// Each operation's first record, so that a look-up by operation is an index.
inline constexpr auto kRecordOfOp = [] {
    std::array<uint8_t, static_cast<size_t>(Op::End) + 1> rows{};
    for (size_t i = kInstructions.size(); i-- > 0;)
        rows[static_cast<size_t>(kInstructions[i].op)] = static_cast<uint8_t>(i);
    return rows;
}();
}  // namespace instruction_table_detail

static_assert(
    [] {
        for (size_t op = 0; op <= static_cast<size_t>(Op::End); ++op) {
            if (static_cast<size_t>(kInstructions[instruction_table_detail::kRecordOfOp[op]].op) !=
                op)
                return false;
        }
        return true;
    }(),
    "every operation has its record");

// The record of an operation; the compare operations give the first of their six.
constexpr const InstructionRecord& RecordOf(Op op) {
    return kInstructions[instruction_table_detail::kRecordOfOp[static_cast<size_t>(op)]];
}

// The mnemonic of an operation that has one ("ANB", "MPS", "END"); not for the compares.
constexpr std::string_view MnemonicOf(Op op) {
    return RecordOf(op).mnemonic;
}

// The record of a mnemonic; nullptr when the controller has none.
const InstructionRecord* FindInstruction(std::string_view mnemonic);

// The record of the given form that the element kind draws; nullptr when it has none.
constexpr const InstructionRecord* RecordOfKind(ElementKind kind, StatementForm form) {
    for (const InstructionRecord& r : kInstructions) {
        if (r.drawnBy == kind && r.form == form)
            return &r;
    }
    return nullptr;
}

// The mnemonics of the instructions the element kind draws, in the table's order: the command
// window's check of a typed mnemonic reads them. With operands set, only those that take that
// many operands.
template <size_t N>
struct MnemonicList {
    std::array<std::string_view, N> items{};
    size_t count = 0;
    constexpr const std::string_view* begin() const { return items.data(); }
    constexpr const std::string_view* end() const { return items.data() + count; }
    constexpr bool Contains(std::string_view m) const {
        for (const std::string_view item : *this) {
            if (item == m)
                return true;
        }
        return false;
    }
};

constexpr MnemonicList<kInstructions.size()> MnemonicsDrawnBy(ElementKind kind, int operands = -1) {
    MnemonicList<kInstructions.size()> list;
    for (const InstructionRecord& r : kInstructions) {
        if (r.drawnBy == kind && (operands < 0 || r.operands == operands))
            list.items[list.count++] = r.mnemonic;
    }
    return list;
}

// Where the runtime keeps an instruction's operands, and which of them it reads and writes.
enum class CodeField : uint8_t {
    None,
    Bit,          // a bit index
    Word,         // a word index (a device's value or a constant)
    Timer,        // a timer's number: its contact and its value
    Counter,      // a counter's number: its contact and its value
    CompareBits,  // the first of three consecutive bits
    Memory,       // the instruction's own memory of its last result
};
inline constexpr uint8_t kFieldRead = 1;
inline constexpr uint8_t kFieldWritten = 2;

struct CodeSlot {
    CodeField field = CodeField::None;
    int8_t operand = -1;  // the statement's operand kept here
    uint8_t access = 0;   // kFieldRead, kFieldWritten; a word changed in place counts as written
};

// The layout of a runtime code: its instruction's slots a, b and c.
struct CodeLayout {
    Code code;
    CodeSlot a, b, c;
};

namespace instruction_table_detail {
using CF = CodeField;
constexpr CodeSlot Read(CF f, int8_t operand) {
    return {f, operand, kFieldRead};
}
constexpr CodeSlot Written(CF f, int8_t operand) {
    return {f, operand, kFieldWritten};
}
constexpr CodeSlot kMemory{CF::Memory, -1, 0};
constexpr CodeLayout ReadBit(Code c, bool memory = false) {
    return {c, Read(CF::Bit, 0), {}, memory ? kMemory : CodeSlot{}};
}
constexpr CodeLayout ReadWords(Code c) {
    return {c, Read(CF::Word, 0), Read(CF::Word, 1), {}};
}
constexpr CodeLayout WordOperation(Code c) {
    return {c, Read(CF::Word, 0), Read(CF::Word, 1), Written(CF::Word, 2)};
}
constexpr CodeLayout Shift(Code c) {
    return {c, {}, Read(CF::Word, 1), Written(CF::Word, 0)};
}
}  // namespace instruction_table_detail

// One layout a code, in the order of Code.
inline constexpr auto kCodeLayouts = [] {
    using namespace instruction_table_detail;
    return std::array<CodeLayout, static_cast<size_t>(Code::End) + 1>{{
        ReadBit(Code::Ld),
        ReadBit(Code::Ldi),
        ReadBit(Code::Ldp, true),
        ReadBit(Code::Ldf, true),
        ReadBit(Code::And),
        ReadBit(Code::Ani),
        ReadBit(Code::Andp, true),
        ReadBit(Code::Andf, true),
        ReadBit(Code::Or),
        ReadBit(Code::Ori),
        ReadBit(Code::Orp, true),
        ReadBit(Code::Orf, true),
        ReadWords(Code::LdCmp),
        ReadWords(Code::AndCmp),
        ReadWords(Code::OrCmp),
        {Code::Anb, {}, {}, {}},
        {Code::Orb, {}, {}, {}},
        {Code::Mps, {}, {}, {}},
        {Code::Mrd, {}, {}, {}},
        {Code::Mpp, {}, {}, {}},
        {Code::Inv, {}, {}, {}},
        {Code::OutBit, Written(CF::Bit, 0), {}, {}},
        {Code::OutTimer, Written(CF::Timer, 0), Read(CF::Word, 1), {}},
        {Code::OutCounter, Written(CF::Counter, 0), Read(CF::Word, 1), kMemory},
        {Code::SetBit, Written(CF::Bit, 0), {}, {}},
        {Code::RstBit, Written(CF::Bit, 0), {}, {}},
        {Code::RstTimer, Written(CF::Timer, 0), {}, {}},
        {Code::RstCounter, Written(CF::Counter, 0), {}, {}},
        {Code::RstWord, Written(CF::Word, 0), {}, {}},
        {Code::Pls, Written(CF::Bit, 0), {}, kMemory},
        {Code::Plf, Written(CF::Bit, 0), {}, kMemory},
        {Code::Inc, Written(CF::Word, 0), {}, {}},
        {Code::Dec, Written(CF::Word, 0), {}, {}},
        {Code::Mc, {}, {}, {}},
        {Code::Mcr, {}, {}, {}},
        {Code::Mov, Read(CF::Word, 0), {}, Written(CF::Word, 1)},
        WordOperation(Code::Add),
        WordOperation(Code::Sub),
        WordOperation(Code::Mul),
        WordOperation(Code::Div),
        WordOperation(Code::Wand),
        WordOperation(Code::Wor),
        WordOperation(Code::Wxor),
        {Code::Cmp, Read(CF::Word, 0), Read(CF::Word, 1), Written(CF::CompareBits, 2)},
        Shift(Code::Ror),
        Shift(Code::Rol),
        Shift(Code::Shr),
        Shift(Code::Shl),
        {Code::End, {}, {}, {}},
    }};
}();

static_assert(
    [] {
        for (size_t i = 0; i < kCodeLayouts.size(); ++i) {
            if (static_cast<size_t>(kCodeLayouts[i].code) != i)
                return false;
        }
        return true;
    }(),
    "kCodeLayouts is in the order of Code");

constexpr const CodeLayout& LayoutOf(Code code) {
    return kCodeLayouts[static_cast<size_t>(code)];
}

}  // namespace vornlet
