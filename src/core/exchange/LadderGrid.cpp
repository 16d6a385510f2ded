// Reading rows into grid cells through the cell codec, and writing them back.
#include "core/exchange/LadderGrid.h"

#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {

// Builds each line at full width first and then overwrites the cells the codec found, so every
// line of the grid has ColumnCount entries.
LadderGrid ReadLadderGrid(const std::vector<std::string>& rows) {
    LadderGrid grid;
    for (const std::string& row : rows) {
        std::vector<GridCell> line(static_cast<size_t>(ColumnCount));
        const CellRow cells(row, static_cast<size_t>(ColumnCount));
        // The write to line[c] is unchecked and relies on cells.Size() staying within ColumnCount.
        for (size_t c = 0; c < cells.Size(); ++c) {
            GridCell& cell = line[c];
            cell.kind = cells[c].Kind();
            cell.link = cells[c].HasLink();
            for (size_t k = 0; k < cell.op.size(); ++k) {
                const std::string_view op = cells[c].Operand(k);
                // Operand gives only a view, so the text is copied for the grid to own.
                cell.op[k] = op.empty() ? "0" : std::string(op);
            }
        }
        grid.push_back(std::move(line));
    }
    return grid;
}

std::string GridCellText(const GridCell& cell) {
    return FormatCell(cell.kind, cell.link,
                      std::vector<std::string>(cell.op.begin(), cell.op.end()));
}

// Nothing is padded here: a line of two cells gives two texts with one ';' between them.
std::vector<std::string> GridRows(const LadderGrid& grid) {
    std::vector<std::string> rows;
    for (const auto& line : grid) {
        std::vector<std::string> cells;
        for (const auto& cell : line)
            cells.push_back(GridCellText(cell));
        rows.push_back(JoinText(cells, ';'));
    }
    return rows;
}

bool IsConductingElement(ElementKind kind) {
    // INV is tested by itself, so its result does not depend on IsCondition.
    return kind == ElementKind::Inverter || IsCondition(kind);
}

}  // namespace vornlet
