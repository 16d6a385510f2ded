// Each contact's and output's operands decoded with the controller's tables; the first
// refusal names the rung, the cell and the reason.
#include "core/compiler/OperandCheck.h"

#include <utility>

#include "core/compiler/StatementTable.h"
#include "core/device/DeviceModel.h"

namespace vornlet {

namespace {

// words: a buffer for the contact's operands.
std::string ContactRefusal(const NetEdge& edge, std::vector<std::string_view>& words) {
    const ElementKind kind = edge.kind;
    // The record is dereferenced unchecked, so the edge must be of a kind that has a load form;
    // Read passes only edges that IsCondition accepts.
    const InstructionRecord& load = *RecordOfKind(kind, StatementForm::Load);
    const std::string_view user = IsCompare(kind) ? "a compare contact" : "a contact";
    StatementWords(edge.operands, words);
    const size_t needed = load.operands;
    // Checked before the loop, which indexes words up to needed. A compare contact that needs two
    // operands but holds only "D0" stops here; words beyond the needed ones are not looked at.
    if (words.size() < needed)
        return "an operand is missing";
    for (size_t i = 0; i < needed; ++i) {
        std::string reason = OperandRefusal(user, load.roles[i], words[i]);
        if (!reason.empty())
            return reason;
    }
    return {};
}

RungError Refusal(int firstLine, int lastLine, int row, int col, const std::string& reason) {
    const std::string message = "Rung at lines " + std::to_string(firstLine) + " to " +
                                std::to_string(lastLine) + ": line " + std::to_string(row + 1) +
                                ", column " + std::to_string(col + 1) + ": " + reason;
    return RungError(message, reason, firstLine, lastLine, col, row);
}

}  // namespace

// Read looks at the rung alone, and Apply brings in what earlier rungs left open. Rows in the
// network count from the rung's first row, so firstRow is handed on to place them in the sheet.
void OperandCheck::CheckRung(const RungNetwork& network, int firstLine, int lastLine) {
    Apply(Read(network), firstLine, lastLine, network.firstRow);
}

// Leaves zones_ untouched and only collects the zone steps, so its result does not depend on other
// rungs. On a refusal the steps found before the faulty cell are still returned.
RungOperands OperandCheck::Read(const RungNetwork& network) {
    RungOperands found;
    // Contacts and outputs each come in line, then column order; walked side by side, every
    // cell is checked in that order, and the first at fault is the one refused.
    // The walk keeps its ends in locals: the edges are most of a rung's cells, lines mostly.
    const NetEdge* edge = network.edges.data();
    const NetEdge* const edgesEnd = edge + network.edges.size();
    const NetOutput* out = network.outputs.data();
    const NetOutput* const outputsEnd = out + network.outputs.size();
    // Skips edges that are no contacts, such as plain lines. It runs before each test of the loop,
    // after a continue too, so edge is then at a contact or at the end.
    const auto nextContact = [&edge, edgesEnd] {
        while (edge != edgesEnd && !IsCondition(edge->kind))
            ++edge;
    };
    for (nextContact(); edge != edgesEnd || out != outputsEnd; nextContact()) {
        // A contact at row 0, column 1 comes before an output at row 0, column 9, and that before
        // a contact at row 1, column 0. When one list has run out, the other goes on alone.
        const bool contact = edge != edgesEnd && (out == outputsEnd || edge->row < out->row ||
                                                  (edge->row == out->row && edge->col < out->col));
        if (contact) {
            std::string reason = ContactRefusal(*edge, words_);
            if (!reason.empty()) {
                found.refusal = RungFault{std::move(reason), edge->row, edge->col};
                return found;
            }
            ++edge;
            continue;
        }
        const NetOutput& output = *out++;
        StatementWords(output.line, words_);
        StatementDecode decoded = DecodeStatement(words_);
        if (!decoded.reason.empty()) {
            found.refusal = RungFault{std::move(decoded.reason), output.row, output.col};
            return found;
        }
        // A decode may give neither a reason nor a statement, so the statement is tested before
        // use. Only MC and MCR concern the zones.
        if (decoded.statement &&
            (decoded.statement->op == Op::Mc || decoded.statement->op == Op::Mcr)) {
            found.steps.push_back({decoded.statement->op == Op::Mc,
                                   decoded.statement->operands[0].value, output.row, output.col});
        }
    }
    return found;
}

// Rungs must be applied in sheet order, since zones_ and openedAt_ carry over from one to the
// next. The steps go first because they lie before the refused cell, so a zone fault among them is
// the one reported.
void OperandCheck::Apply(const RungOperands& operands, int firstLine, int lastLine, int firstRow) {
    for (const RungOperands::ZoneStep& step : operands.steps) {
        const int row = firstRow + step.row;
        std::string reason;
        if (step.opens) {
            // The zone is given the index its place is about to have in openedAt_, so the push
            // must follow directly; Finish uses that index to find the opening cell.
            reason = zones_.Open(step.number, static_cast<int>(openedAt_.size()));
            openedAt_.push_back({firstLine, lastLine, row, step.col});
        } else {
            reason = zones_.Close(step.number);
        }
        if (!reason.empty())
            throw Refusal(firstLine, lastLine, row, step.col, reason);
    }
    if (const auto& refusal = operands.refusal)
        throw Refusal(firstLine, lastLine, firstRow + refusal->row, refusal->col, refusal->reason);
}

// Belongs after the last rung's Apply, as a zone may close in a later rung than it opened in. The
// error names the cell that opened the innermost zone still open.
void OperandCheck::Finish() const {
    if (const auto* open = zones_.Innermost()) {
        const Place& at = openedAt_[static_cast<size_t>(open->place)];
        throw Refusal(at.firstLine, at.lastLine, at.row, at.col, zones_.UnclosedReason());
    }
}

}  // namespace vornlet
