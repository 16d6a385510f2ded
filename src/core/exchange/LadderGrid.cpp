// Reading rows into grid cells and writing them back.
#include "exchange/LadderGrid.h"

#include "compiler/RungNetwork.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {

LadderGrid ReadLadderGrid(const std::vector<std::string>& rows) {
    LadderGrid grid;
    for (const std::string& row : rows) {
        std::vector<GridCell> line(static_cast<size_t>(ColumnCount));
        const TextItems cells(row, ';', static_cast<size_t>(ColumnCount));
        for (size_t c = 0; c < cells.Size(); ++c) {
            const TextItems fields(cells[c], '@', 3);
            GridCell& cell = line[c];
            cell.kind = StrToInt(fields.At(0));
            cell.link = fields.Size() > 1 && StrToInt(TextItems(fields[1], '&', 1).At(0)) == 3;
            if (fields.Size() > 2) {
                const TextItems ops(fields[2], '&', cell.op.size());
                for (size_t k = 0; k < ops.Size(); ++k)
                    cell.op[k] = std::string(ops[k]);
            }
        }
        grid.push_back(std::move(line));
    }
    return grid;
}

std::string GridCellText(const GridCell& cell) {
    return std::to_string(cell.kind) + (cell.link ? "@3&0@" : "@0&0@") +
           JoinText({cell.op.begin(), cell.op.end()}, '&') + "@0";
}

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

bool IsConductingElement(int kind) {
    return kind == 2 || IsContactKind(kind);
}

}  // namespace vornlet
