// The decoding of a statement line with the instruction table.
#include "core/device/InstructionSet.h"

#include <array>
#include <cstdint>

#include "core/base/Invariant.h"

namespace vornlet {

namespace {

// A mnemonic's characters as one number: no mnemonic has more than eight.
constexpr size_t kLongestMnemonic = 8;
// Each character takes eight bits, the first ending up highest, so "LD" gives 0x4C44. A ninth
// character would push the first out of the 64 bits, so callers check the length before they ask
// for a key.
uint64_t KeyOf(std::string_view word) {
    uint64_t key = 0;
    for (const char ch : word)
        key = key << 8 | static_cast<unsigned char>(ch);
    return key;
}

// Every record found by its mnemonic's characters taken as one number, in a small open table:
// every line a compile lists and a controller loads is decoded by its first word.
class MnemonicIndex {
public:
    MnemonicIndex() {
        for (const InstructionRecord& record : kInstructions) {
            // Find turns away longer words, so a longer mnemonic would sit in the table and never
            // be found.
            VORNLET_INVARIANT(record.mnemonic.size() <= kLongestMnemonic);
            // Looks in the half-built table, which works because every slot starts with a null
            // record. The first record of a mnemonic is kept.
            if (Find(record.mnemonic) != nullptr)
                continue;
            size_t slot = SlotOf(KeyOf(record.mnemonic));
            // A taken slot sends the record to the next one, wrapping at the end. The loop ends
            // because fewer than half of the slots are ever filled.
            while (slots_[slot].record != nullptr)
                slot = (slot + 1) % kSlots;
            slots_[slot] = {KeyOf(record.mnemonic), &record};
        }
    }

    const InstructionRecord* Find(std::string_view word) const {
        if (word.empty() || word.size() > kLongestMnemonic)
            return nullptr;
        const uint64_t key = KeyOf(word);
        // Follows the same path as the insertion, so an empty slot proves the word absent. This
        // holds only while no record is ever removed.
        for (size_t slot = SlotOf(key); slots_[slot].record != nullptr;
             slot = (slot + 1) % kSlots) {
            if (slots_[slot].key == key)
                return slots_[slot].record;
        }
        return nullptr;
    }

private:
    // A few times the records, so that most are found at their first slot.
    static constexpr size_t kSlots = 256;
    static_assert(kInstructions.size() < kSlots / 2);
    // The top eight bits of the product give a slot from 0 to 255. The shift is tied to kSlots:
    // another table size needs another shift.
    static size_t SlotOf(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 56; }

    struct Slot {
        uint64_t key = 0;
        const InstructionRecord* record = nullptr;
    };
    std::array<Slot, kSlots> slots_{};
};

const InstructionRecord* RecordOfMnemonic(std::string_view mnemonic) {
    // Built on the first call and then only read. Its slots point into kInstructions, which lives
    // as long as the program.
    static const MnemonicIndex index;
    return index.Find(mnemonic);
}

std::string OperandCount(std::string_view mnemonic, size_t n) {
    if (n == 0)
        return std::string(mnemonic) + " takes no operand";
    return std::string(mnemonic) + " takes " + std::to_string(n) +
           (n == 1 ? " operand" : " operands");
}

// OUT takes a set value exactly when it drives a timer or counter.
std::string CoilRefusal(const Statement& s, size_t given) {
    // Needs the first operand already parsed; DecodeStatement sees to it, as OUT demands at least
    // one.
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

// Checks run from the mnemonic to the operand count, then each operand in turn, then the rules
// that span operands. The first failure gives the reason, and no partial statement is returned.
StatementDecode DecodeStatement(std::span<const std::string_view> words) {
    if (words.empty())
        return {std::nullopt, "the statement is empty"};
    const std::string_view mnemonic = words[0];
    const InstructionRecord* entry = RecordOfMnemonic(mnemonic);
    if (entry == nullptr)
        return {std::nullopt, "unknown instruction \"" + std::string(mnemonic) + "\""};
    const size_t given = words.size() - 1;
    // OUT has two operands, one optional, so one or two pass. With none the reason says it takes 1
    // operand, with three that it takes 2 operands.
    const size_t fewest = entry->operands - entry->optionalOperands;
    if (given < fewest || given > entry->operands)
        return {std::nullopt, OperandCount(mnemonic, given < fewest ? fewest : entry->operands)};
    Statement s;
    s.op = entry->op;
    s.comparison = entry->comparison;
    // Operands left out keep their default, which reads as X000, so only count tells how many were
    // written.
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
    // CMP writes three bits from the one named: M253 reaches M255 and passes, while M254 would
    // need M256 and is refused.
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
        // One row for each operation and one column for each of the six comparisons.
        std::array<std::array<std::string_view, 6>, kOps> byOp{};
        for (const InstructionRecord& record : kInstructions) {
            std::string_view& form =
                byOp[static_cast<size_t>(record.op)][static_cast<size_t>(record.comparison)];
            if (form.empty())
                form = record.mnemonic;
        }
        for (auto& forms : byOp) {
            for (std::string_view& form : forms) {
                // Records that are no compare carry Equal, which is column 0. Copying it across
                // the row gives OUT its name whatever comparison is passed.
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
    // Cuts off the unused entries, whose default value would read as Contact. Optional operands
    // are included, so OUT gives both Coil and SetValue.
    return std::span<const OperandRole>(entry->roles).first(entry->operands);
}

// The words are views into the line, so the caller must keep its text alive while using them.
std::vector<std::string_view> StatementWords(std::string_view line) {
    std::vector<std::string_view> words;
    StatementWords(line, words);
    return words;
}

void StatementWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    ForEachStatementWord(line, [&words](std::string_view word) {
        words.push_back(word);
        // Returning true asks for the next word, so the whole line is cut.
        return true;
    });
}

}  // namespace vornlet

namespace vornlet {

// A refused zone is not added, so the nesting stays as it was. With eight zones open, the ninth is
// refused.
std::string ZoneNesting::Open(int number, int place) {
    if (Depth() >= kNestingCount)
        return "more than 8 MC zones are open";
    zones_.push_back({number, place});
    return {};
}

// After MC N0 and MC N1, MCR N0 is refused because N1 is innermost, and both zones stay open. MCR
// N1 must come first.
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
