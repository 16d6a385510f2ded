// The decoding of a statement line with the instruction table.
#include "core/device/InstructionSet.h"

#include <unordered_map>

namespace vornlet {

namespace {

// The record of a mnemonic. Every line a compile checks and a controller loads is decoded, so
// the table is found by hash, not by walking it.
const InstructionRecord* RecordOfMnemonic(std::string_view mnemonic) {
    static const std::unordered_map<std::string_view, const InstructionRecord*> index = [] {
        std::unordered_map<std::string_view, const InstructionRecord*> byMnemonic;
        for (const InstructionRecord& record : kInstructions)
            byMnemonic.emplace(record.mnemonic, &record);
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

const InstructionRecord* FindInstruction(std::string_view mnemonic) {
    return RecordOfMnemonic(mnemonic);
}

OpClass ClassOf(Op op) {
    return RecordOf(op).opClass;
}

StatementDecode DecodeStatement(std::span<const std::string_view> words) {
    if (words.empty())
        return {std::nullopt, "the statement is empty"};
    const std::string_view mnemonic = words[0];
    const InstructionRecord* entry = RecordOfMnemonic(mnemonic);
    if (entry == nullptr)
        return {std::nullopt, "unknown instruction \"" + std::string(mnemonic) + "\""};
    const size_t given = words.size() - 1;
    const size_t fewest = entry->operands - entry->optionalOperands;
    if (given < fewest || given > entry->operands)
        return {std::nullopt, OperandCount(mnemonic, given < fewest ? fewest : entry->operands)};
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
    if (s.op == Op::Out) {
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
        for (const InstructionRecord& record : kInstructions) {
            std::string_view& form =
                byOp[static_cast<size_t>(record.op)][static_cast<size_t>(record.comparison)];
            if (form.empty())
                form = record.mnemonic;
        }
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

std::span<const OperandRole> OperandRolesOf(std::string_view mnemonic) {
    const InstructionRecord* entry = RecordOfMnemonic(mnemonic);
    if (entry == nullptr)
        return {};
    return std::span<const OperandRole>(entry->roles).first(entry->operands);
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
