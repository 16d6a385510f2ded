// The controller's instructions: each mnemonic, what it does, and the role of each operand.
// The compiler's operand check and the controller's loader decode statements with this table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceModel.h"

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
// compare forms.
std::string_view MnemonicOf(Op op, Comparison comparison = Comparison::Equal);
// The roles of a mnemonic's operands, in the order written; nullptr for no instruction.
const std::vector<OperandRole>* OperandRolesOf(std::string_view mnemonic);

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
