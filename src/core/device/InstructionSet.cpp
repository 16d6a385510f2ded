// The table of mnemonics and their operand roles, and the decoding of a statement line.
#include "device/InstructionSet.h"

#include <unordered_map>

namespace vornlet {

namespace {

struct InstructionEntry {
    std::string mnemonic;
    Op op;
    std::vector<OperandRole> roles;
    Comparison comparison = Comparison::Equal;
};

using R = OperandRole;

std::vector<InstructionEntry> BuildTable() {
    std::vector<InstructionEntry> table = {
        {"LD", Op::Ld, {R::Contact}},
        {"LDI", Op::Ldi, {R::Contact}},
        {"LDP", Op::Ldp, {R::Contact}},
        {"LDF", Op::Ldf, {R::Contact}},
        {"AND", Op::And, {R::Contact}},
        {"ANI", Op::Ani, {R::Contact}},
        {"ANDP", Op::Andp, {R::Contact}},
        {"ANDF", Op::Andf, {R::Contact}},
        {"OR", Op::Or, {R::Contact}},
        {"ORI", Op::Ori, {R::Contact}},
        {"ORP", Op::Orp, {R::Contact}},
        {"ORF", Op::Orf, {R::Contact}},
        {"ANB", Op::Anb, {}},
        {"ORB", Op::Orb, {}},
        {"MPS", Op::Mps, {}},
        {"MRD", Op::Mrd, {}},
        {"MPP", Op::Mpp, {}},
        {"INV", Op::Inv, {}},
        {"OUT", Op::Out, {R::Coil, R::SetValue}},
        {"SET", Op::Set, {R::Latch}},
        {"RST", Op::Rst, {R::Reset}},
        {"PLS", Op::Pls, {R::Pulse}},
        {"PLF", Op::Plf, {R::Pulse}},
        {"INC", Op::Inc, {R::Register}},
        {"DEC", Op::Dec, {R::Register}},
        {"MC", Op::Mc, {R::Nesting}},
        {"MCR", Op::Mcr, {R::Nesting}},
        {"MOV", Op::Mov, {R::Word, R::Register}},
        {"ADD", Op::Add, {R::Word, R::Word, R::Register}},
        {"SUB", Op::Sub, {R::Word, R::Word, R::Register}},
        {"MUL", Op::Mul, {R::Word, R::Word, R::Register}},
        {"DIV", Op::Div, {R::Word, R::Word, R::Register}},
        {"WAND", Op::Wand, {R::Word, R::Word, R::Register}},
        {"WOR", Op::Wor, {R::Word, R::Word, R::Register}},
        {"WXOR", Op::Wxor, {R::Word, R::Word, R::Register}},
        {"CMP", Op::Cmp, {R::Word, R::Word, R::CompareBits}},
        {"ROR", Op::Ror, {R::Register, R::Word}},
        {"ROL", Op::Rol, {R::Register, R::Word}},
        {"SHR", Op::Shr, {R::Register, R::Word}},
        {"SHL", Op::Shl, {R::Register, R::Word}},
        {"END", Op::End, {}},
    };
    static constexpr std::pair<std::string_view, Comparison> kComparisons[] = {
        {"=", Comparison::Equal},      {">", Comparison::Greater},
        {"<", Comparison::Less},       {"<>", Comparison::NotEqual},
        {"<=", Comparison::LessEqual}, {">=", Comparison::GreaterEqual},
    };
    static constexpr std::pair<std::string_view, Op> kCompareForms[] = {
        {"LD", Op::LdCompare}, {"AND", Op::AndCompare}, {"OR", Op::OrCompare}};
    for (const auto& [prefix, op] : kCompareForms) {
        for (const auto& [suffix, comparison] : kComparisons) {
            table.push_back(
                {std::string(prefix) + std::string(suffix), op, {R::Word, R::Word}, comparison});
        }
    }
    return table;
}

const std::vector<InstructionEntry>& Table() {
    static const std::vector<InstructionEntry> table = BuildTable();
    return table;
}

// The entry of a mnemonic; nullptr when the controller has none. Every line a compile checks
// and a controller loads is decoded, so the table is found by hash, not by walking it.
const InstructionEntry* EntryOf(std::string_view mnemonic) {
    static const std::unordered_map<std::string_view, const InstructionEntry*> index = [] {
        std::unordered_map<std::string_view, const InstructionEntry*> byMnemonic;
        for (const InstructionEntry& entry : Table())
            byMnemonic.emplace(entry.mnemonic, &entry);
        return byMnemonic;
    }();
    const auto it = index.find(mnemonic);
    return it == index.end() ? nullptr : it->second;
}

std::string OperandCount(std::string_view mnemonic, size_t n) {
    if (n == 0)
        return std::string(mnemonic) + " takes no operand";
    return std::string(mnemonic) + " takes " + std::to_string(n) +
           (n == 1 ? " operand" : " operands");
}

// OUT takes a set value exactly when it drives a timer or counter.
std::string CoilRefusal(const Statement& s, size_t given) {
    const Operand& coil = s.operands[0];
    const bool timed = coil.type == DeviceType::T || coil.type == DeviceType::C;
    if (timed && given < 2)
        return "OUT " + OperandText(coil) + " needs a set value (K or D)";
    if (!timed && given > 1)
        return "OUT " + OperandText(coil) + " takes no set value";
    return {};
}

}  // namespace

OpClass ClassOf(Op op) {
    switch (op) {
        case Op::Ld:
        case Op::Ldi:
        case Op::Ldp:
        case Op::Ldf:
        case Op::LdCompare:
            return OpClass::Load;
        case Op::And:
        case Op::Ani:
        case Op::Andp:
        case Op::Andf:
        case Op::Or:
        case Op::Ori:
        case Op::Orp:
        case Op::Orf:
        case Op::AndCompare:
        case Op::OrCompare:
        case Op::Inv:
            return OpClass::Combine;
        case Op::Anb:
        case Op::Orb:
            return OpClass::Block;
        case Op::Mps:
        case Op::Mrd:
        case Op::Mpp:
            return OpClass::Stack;
        case Op::End:
            return OpClass::End;
        default:
            return OpClass::Output;
    }
}

StatementDecode DecodeStatement(std::span<const std::string_view> words) {
    if (words.empty())
        return {std::nullopt, "the statement is empty"};
    const std::string_view mnemonic = words[0];
    const InstructionEntry* entry = EntryOf(mnemonic);
    if (entry == nullptr)
        return {std::nullopt, "unknown instruction \"" + std::string(mnemonic) + "\""};
    const size_t given = words.size() - 1;
    const bool isOut = entry->op == Op::Out;
    if (isOut ? (given < 1 || given > 2) : given != entry->roles.size())
        return {std::nullopt, isOut && given < 1 ? OperandCount(mnemonic, 1)
                                                 : OperandCount(mnemonic, entry->roles.size())};
    Statement s;
    s.op = entry->op;
    s.comparison = entry->comparison;
    s.count = static_cast<uint8_t>(given);
    for (size_t i = 0; i < given; ++i) {
        const OperandParse parsed = ParseOperand(words[i + 1]);
        if (!parsed.operand)
            return {std::nullopt, parsed.reason};
        if (std::string reason = RoleRefusal(mnemonic, entry->roles[i], *parsed.operand);
            !reason.empty())
            return {std::nullopt, reason};
        s.operands[i] = *parsed.operand;
    }
    if (isOut) {
        if (std::string reason = CoilRefusal(s, given); !reason.empty())
            return {std::nullopt, reason};
    }
    if (s.op == Op::Cmp && s.operands[2].value + 2 >= kDeviceCount) {
        return {std::nullopt, "CMP cannot write " + OperandText(s.operands[2]) + " (it needs " +
                                  OperandText(s.operands[2]) + " to M" +
                                  std::to_string(s.operands[2].value + 2) + ")"};
    }
    return {s, {}};
}

std::string_view MnemonicOf(Op op, Comparison comparison) {
    // Indexed by operation and comparison, from the table: every printed statement asks.
    static const auto index = [] {
        constexpr size_t kOps = static_cast<size_t>(Op::End) + 1;
        std::array<std::array<std::string_view, 6>, kOps> byOp{};
        for (const InstructionEntry& entry : Table())
            byOp[static_cast<size_t>(entry.op)][static_cast<size_t>(entry.comparison)] =
                entry.mnemonic;
        for (auto& forms : byOp) {
            for (std::string_view& form : forms) {
                if (form.empty())
                    form = forms[0];
            }
        }
        return byOp;
    }();
    return index[static_cast<size_t>(op)][static_cast<size_t>(comparison)];
}

const std::vector<OperandRole>* OperandRolesOf(std::string_view mnemonic) {
    const InstructionEntry* entry = EntryOf(mnemonic);
    return entry == nullptr ? nullptr : &entry->roles;
}

std::vector<std::string_view> StatementWords(std::string_view line) {
    std::vector<std::string_view> words;
    StatementWords(line, words);
    return words;
}

void StatementWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
}

}  // namespace vornlet

namespace vornlet {

std::string ZoneNesting::Open(int number, int place) {
    if (Depth() >= kNestingCount)
        return "more than 8 MC zones are open";
    zones_.push_back({number, place});
    return {};
}

std::string ZoneNesting::Close(int number) {
    const std::string mcr = "MCR N" + std::to_string(number);
    if (zones_.empty())
        return mcr + " closes no open MC";
    if (zones_.back().number != number)
        return mcr + " does not close the open MC N" + std::to_string(zones_.back().number);
    zones_.pop_back();
    return {};
}

std::string ZoneNesting::UnclosedReason() const {
    return zones_.empty()
               ? std::string()
               : "MC N" + std::to_string(zones_.back().number) + " is not closed by an MCR";
}

}  // namespace vornlet
