// Reading a rung's lines into typed statements and finding the cell of each.
#include "core/compiler/RungListing.h"

#include <array>

#include "core/codec/CellCodec.h"
#include "core/compiler/StatementTable.h"

namespace vornlet {

namespace {

constexpr size_t kOpSlots = static_cast<size_t>(Op::End) + 1;
constexpr size_t kComparisons = 6;

// The element kind that writes each contact form, compare and INV, by operation and comparison;
// Empty for every other statement. Made from the table of statement forms and the instruction
// set's mnemonics, so that it cannot disagree with either.
const std::array<std::array<ElementKind, kComparisons>, kOpSlots>& KindsOfForms() {
    static const auto kinds = [] {
        std::array<std::array<ElementKind, kComparisons>, kOpSlots> byOp{};
        for (auto& forms : byOp)
            forms.fill(ElementKind::Empty);
        for (size_t op = 0; op < kOpSlots; ++op) {
            for (size_t c = 0; c < kComparisons; ++c) {
                const std::string_view mnemonic =
                    MnemonicOf(static_cast<Op>(op), static_cast<Comparison>(c));
                for (const StatementForms& forms : kStatementForms) {
                    if (mnemonic == forms.load || mnemonic == forms.andForm ||
                        mnemonic == forms.orForm)
                        byOp[op][c] = forms.kind;
                }
            }
        }
        byOp[static_cast<size_t>(Op::Inv)].fill(ElementKind::Inverter);
        return byOp;
    }();
    return kinds;
}

// The operands of a line as the network holds a contact's: all after the mnemonic and its
// blank.
std::string_view OperandsOf(std::string_view line) {
    const size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

bool IsCellOfStatements(ElementKind kind) {
    return IsCondition(kind) || kind == ElementKind::Inverter;
}

}  // namespace

void RungStatementReader::Gather(const RungNetwork& network) {
    cells_.clear();
    for (size_t i = 0; i < network.edges.size(); ++i) {
        if (IsCellOfStatements(network.edges[i].kind))
            cells_.push_back(static_cast<int>(i));
    }
    taken_.assign(cells_.size(), 0);
    next_ = 0;
}

const NetEdge* RungStatementReader::Take(const RungNetwork& network, ElementKind kind,
                                         std::string_view operands) {
    const size_t count = cells_.size();
    for (size_t step = 0, i = next_; step < count; ++step, ++i) {
        if (i == count)
            i = 0;
        const NetEdge& edge = network.edges[static_cast<size_t>(cells_[i])];
        // Devices differ mostly in their last digit: that character first.
        if (taken_[i] || edge.kind != kind || edge.operands.size() != operands.size() ||
            (!operands.empty() && edge.operands.back() != operands.back()) ||
            edge.operands != operands)
            continue;
        taken_[i] = 1;
        next_ = i + 1;
        return &edge;
    }
    return nullptr;
}

std::string RungStatementReader::Read(std::span<const std::string> lines,
                                      const RungNetwork& network, int rung,
                                      std::vector<CompiledStatement>& statements) {
    Gather(network);
    size_t output = 0;
    const auto& kinds = KindsOfForms();
    for (const std::string& line : lines) {
        CompiledStatement& statement = statements.emplace_back();
        if (!ReadStatementLine(line, statement)) {
            statements.pop_back();
            StatementWords(line, words_);
            const std::string reason = DecodeStatement(words_).reason;
            return reason.empty() ? "\"" + line + "\" is no statement of the controller" : reason;
        }
        statement.source.rung = rung;
        const NetEdge* cell = nullptr;
        int row = -1;
        int col = -1;
        if (ClassOf(statement.op) == OpClass::Output) {
            if (output < network.outputs.size()) {
                const NetOutput& out = network.outputs[output++];
                row = out.row;
                col = out.col;
            }
        } else if (const ElementKind kind = kinds[static_cast<size_t>(statement.op)]
                                                 [static_cast<size_t>(statement.comparison)];
                   kind != ElementKind::Empty) {
            cell = Take(network, kind, OperandsOf(line));
        }
        if (cell) {
            row = cell->row;
            col = cell->col;
        }
        if (row >= 0)
            statement.source = {rung, network.firstRow + row, col};
    }
    return {};
}

}  // namespace vornlet
