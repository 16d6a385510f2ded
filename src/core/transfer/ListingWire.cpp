// The wire format of a Send.
#include "core/transfer/ListingWire.h"

namespace vornlet {

// Turns the listing's rows into the lines that are sent: ListingLines walks the rows, and
// ListingLine prints the compiled statement through WireLine where the grid shows one and copies
// the cells otherwise.
std::string WireLine(const CompiledStatement& statement) {
    std::string line;
    line.reserve(24);
    line += ' ';
    line += StatementMnemonic(statement);
    // Two columns are not operands: the statement number and the mnemonic.
    for (size_t k = 0; k + 2 < ListingGrid::kColumnCount; ++k) {
        line += ' ';
        AppendStatementOperand(line, statement, k);
    }
    line += "\r\n";
    return line;
}

std::string ListingLine(const ListingGrid& grid, int row) {
    if (const CompiledStatement* statement = grid.ShownStatement(row))
        return WireLine(*statement);
    std::string line;
    for (int col = 1; col < ListingGrid::kColumnCount; ++col) {
        line += ' ';
        line += grid.Cell(col, row);
    }
    line += "\r\n";
    return line;
}

std::vector<std::string> ListingLines(const ListingGrid& grid, int rowCount) {
    std::vector<std::string> lines;
    // Without the test, a rowCount of 0 would turn -1 into a huge reserve.
    if (rowCount > 1)
        lines.reserve(static_cast<size_t>(rowCount - 1));
    for (int row = 1; row < rowCount; ++row)
        lines.push_back(ListingLine(grid, row));
    return lines;
}

}  // namespace vornlet
