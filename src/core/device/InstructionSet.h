// Decoding a statement line with the instruction table: the mnemonic's record, then each
// operand parsed and held to its role. The compiler's operand check and the controller's
// loader decode statements with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/DeviceModel.h"
#include "core/device/InstructionTable.h"

namespace vornlet {

OpClass ClassOf(Op op);

// One decoded statement: its operation and its operands, in the order written.
struct Statement {
    Op op = Op::End;
    Comparison comparison = Comparison::Equal;  // of the compare forms
    std::array<Operand, 3> operands{};
    uint8_t count = 0;
};

struct StatementDecode {
    std::optional<Statement> statement;
    std::string reason;  // why the words are no statement of this controller
};

// Decodes the words of a statement line: the mnemonic, then its operands.
StatementDecode DecodeStatement(std::span<const std::string_view> words);
// The mnemonic of an operation ("LD", "AND>=", "OUT"); the comparison matters only for the
// compare forms (MnemonicOf(Op) of device/InstructionTable.h gives the others at compile time).
std::string_view MnemonicOf(Op op, Comparison comparison);
// The roles of a mnemonic's operands, in the order written; none for no instruction.
std::span<const OperandRole> OperandRolesOf(std::string_view mnemonic);

// Calls word(w) for each word of a statement line in order (a word is a run of characters
// above the blank) until it returns false: the one rule by which statement lines are cut.
template <typename Word>
void ForEachStatementWord(std::string_view line, Word&& word) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ')
            ++i;
        if (i > start && !word(line.substr(start, i - start)))
            return;
    }
}

// The words of a line: runs of blanks and control characters separate them.
std::vector<std::string_view> StatementWords(std::string_view line);
// The same into words, replacing what it held: a reader of many lines keeps one buffer.
void StatementWords(std::string_view line, std::vector<std::string_view>& words);

}  // namespace vornlet

namespace vornlet {

// The MC zones open at a point of a listing: MC opens one, MCR closes the innermost, which
// must carry the same number. Each zone keeps a place of the caller's (a line, a cell).
class ZoneNesting {
public:
    struct Zone {
        int number = 0;
        int place = 0;
    };

    // Why the zone cannot open or close; empty when it can.
    std::string Open(int number, int place);
    std::string Close(int number);

    int Depth() const { return static_cast<int>(zones_.size()); }
    // The innermost zone, when one is open.
    const Zone* Innermost() const { return zones_.empty() ? nullptr : &zones_.back(); }
    // "MC N0 is not closed by an MCR", for the innermost open zone.
    std::string UnclosedReason() const;

private:
    std::vector<Zone> zones_;
};

}  // namespace vornlet
