// Each contact's and output's operands decoded with the controller's tables; the first
// refusal names the rung, the cell and the reason.
#include "compiler/OperandCheck.h"

#include <algorithm>

#include "compiler/StatementTable.h"
#include "device/DeviceModel.h"

namespace vornlet {

namespace {

struct CheckedCell {
    int row = 0;  // rung-relative
    int col = 0;
    std::string reason;  // empty when the cell passes
    std::optional<Statement> output;
};

std::string ContactRefusal(const NetEdge& edge) {
    const StatementForms* forms = FormsOfKind(static_cast<ElementKind>(edge.kind));
    const bool compare = IsCompareMnemonic(forms->load);
    const std::vector<std::string_view> words = StatementWords(edge.operands);
    const auto needed = static_cast<size_t>(forms->operands);
    if (words.size() < needed)
        return "an operand is missing";
    for (size_t i = 0; i < needed; ++i) {
        std::string reason = compare
                                 ? OperandRefusal("a compare contact", OperandRole::Word, words[i])
                                 : OperandRefusal("a contact", OperandRole::Contact, words[i]);
        if (!reason.empty())
            return reason;
    }
    return {};
}

std::vector<CheckedCell> CheckedCells(const RungNetwork& network) {
    std::vector<CheckedCell> cells;
    for (const auto& edge : network.edges) {
        if (IsContactKind(edge.kind))
            cells.push_back({edge.row, edge.col, ContactRefusal(edge), std::nullopt});
    }
    for (const auto& out : network.outputs) {
        const StatementDecode decoded = DecodeStatement(StatementWords(out.line));
        cells.push_back({out.row, out.col, decoded.reason, decoded.statement});
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return cells;
}

RungError Refusal(int firstLine, int lastLine, int row, int col, const std::string& reason) {
    const std::string message = "Rung at lines " + std::to_string(firstLine) + " to " +
                                std::to_string(lastLine) + ": line " + std::to_string(row + 1) +
                                ", column " + std::to_string(col + 1) + ": " + reason;
    return RungError(message, reason, firstLine, lastLine, col, row);
}

}  // namespace

void OperandCheck::CheckRung(const RungNetwork& network, int firstLine, int lastLine) {
    for (const CheckedCell& cell : CheckedCells(network)) {
        const int row = network.firstRow + cell.row;
        std::string reason = cell.reason;
        if (reason.empty() && cell.output && cell.output->op == Op::Mc) {
            reason =
                zones_.Open(cell.output->operands[0].value, static_cast<int>(openedAt_.size()));
            openedAt_.push_back({firstLine, lastLine, row, cell.col});
        } else if (reason.empty() && cell.output && cell.output->op == Op::Mcr) {
            reason = zones_.Close(cell.output->operands[0].value);
        }
        if (!reason.empty())
            throw Refusal(firstLine, lastLine, row, cell.col, reason);
    }
}

void OperandCheck::Finish() const {
    if (const auto* open = zones_.Innermost()) {
        const Place& at = openedAt_[static_cast<size_t>(open->place)];
        throw Refusal(at.firstLine, at.lastLine, at.row, at.col, zones_.UnclosedReason());
    }
}

}  // namespace vornlet
