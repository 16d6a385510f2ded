// The statements a compile lists: each the controller's instruction with its typed operands and
// the rung and cell it came from, and the printers that make every text of a listing from them
// (the grid's cells, the instruction line, the wire line).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/InstructionSet.h"

namespace vornlet {

// Where a statement came from: the rung (its index among the compile's rungs) and the sheet
// row and column of the cell that wrote it; -1 where there is none (a row and column for ANB,
// ORB and the output stack, which the rung's shape writes; all three for "END").
struct SourceCell {
    int rung = -1;
    int row = -1;
    int col = -1;

    bool operator==(const SourceCell&) const = default;
};

// One statement of a compiled listing. A constant written otherwise than in plain decimal
// ("K007", "K-0") keeps how it was written, so that the listing prints what the cell holds:
// spelled[k] is 0 for plain decimal, else the digits written times two, plus one for a minus.
struct CompiledStatement : Statement {
    std::array<uint32_t, 3> spelled{};
    SourceCell source;
};

bool operator==(const CompiledStatement& a, const CompiledStatement& b);

// A statement of no operands ("END", "ANB", "MPS").
CompiledStatement BareStatement(Op op, SourceCell source = {});

// The statement of an instruction line as the compiler writes it ("OUT T000 K10"), its
// mnemonic and operand count read with the controller's instruction table and each operand
// with the device model, into statement (its source left as it is). False, with statement
// unspecified, when the line names no instruction, has another number of operands or an
// operand that is no device or constant. Which devices an instruction accepts is not looked
// at: the compile's operand check has refused those cells before their lines are read.
bool ReadStatementLine(std::string_view line, CompiledStatement& statement);

// The printers. The mnemonic: "LD", "AND>=", "OUT".
std::string_view StatementMnemonic(const CompiledStatement& statement);
// Operand k as written ("X000", "K10", "N0"); empty past the statement's operands.
std::string StatementOperand(const CompiledStatement& statement, size_t k);
void AppendStatementOperand(std::string& out, const CompiledStatement& statement, size_t k);
// The instruction line: the mnemonic and its operands joined by single blanks.
std::string StatementText(const CompiledStatement& statement);
void AppendStatementText(std::string& out, const CompiledStatement& statement);

// The statements of a listing. Copies share one store until one of them is added to, so that
// the grid keeps the listing a compile returns without copying it.
class StatementList {
public:
    StatementList() = default;
    StatementList(std::initializer_list<CompiledStatement> statements);

    size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const CompiledStatement& operator[](size_t n) const { return (*items_)[n]; }
    const CompiledStatement* begin() const { return items_ ? items_->data() : nullptr; }
    const CompiledStatement* end() const { return begin() + size(); }

    void Add(const CompiledStatement& statement) { Own().push_back(statement); }
    void Append(std::span<const CompiledStatement> statements);
    // The same, taking the store of statements when the list has none yet; returns what is
    // left of it (empty, its store kept, or the store itself when it was copied).
    std::vector<CompiledStatement> Append(std::vector<CompiledStatement>&& statements);

    bool operator==(const StatementList& other) const;

private:
    std::vector<CompiledStatement>& Own();

    std::shared_ptr<std::vector<CompiledStatement>> items_;
};

}  // namespace vornlet
