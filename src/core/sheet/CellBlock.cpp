// Cell rectangles as clipboard text.
#include "core/sheet/CellBlock.h"

#include "core/codec/CellCodec.h"
#include "core/sheet/LadderFile.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

std::string CopyCellsText(const CellRect& rect) {
    std::string text;
    std::vector<std::string> cells;
    for (int row = rect.top; row < rect.top + rect.height; ++row) {
        SplitText(ListItem(LadderSheet, row), ';', cells);
        for (int col = rect.left; col < rect.left + rect.width; ++col) {
            // The separator depends on the rectangle's own first column, so a copy that starts at
            // column 5 does not begin with ";".
            if (col > rect.left)
                text += ';';
            text += ListItem(cells, col);
        }
        text += "\r\n";
    }
    return text;
}

std::optional<CellBlock> ParseCellBlock(std::string_view text) {
    CellBlock block;
    for (const std::string& line : SplitLines(text)) {
        std::vector<std::string> cells;
        SplitText(line, ';', cells);
        if (cells.empty() || static_cast<int>(cells.size()) > ColumnCount)
            return std::nullopt;
        // The first row sets the width that later rows must match; the block is returned only
        // after all rows have passed, so no partial block gets out.
        if (!block.empty() && cells.size() != block.front().size())
            return std::nullopt;
        for (const std::string& cell : cells) {
            if (!IsCellText(cell))
                return std::nullopt;
        }
        block.push_back(std::move(cells));
    }
    if (block.empty())
        return std::nullopt;
    return block;
}

bool BlockFits(const CellBlock& block, int col, int row) {
    // The sums below are done in long long, so a col or row near the int limit cannot overflow
    // into a false fit. An empty block counts as 0 by 0.
    const auto height = static_cast<long long>(block.size());
    const auto width = static_cast<long long>(block.empty() ? 0 : block.front().size());
    return col >= 0 && row >= 0 && col + width <= ColumnCount && row + height <= LineCount;
}

void PasteCells(const CellBlock& block, int col, int row) {
    for (size_t r = 0; r < block.size(); ++r) {
        const int sheetRow = row + static_cast<int>(r);
        for (size_t c = 0; c < block[r].size(); ++c) {
            const int sheetCol = col + static_cast<int>(c);
            SetCell(sheetCol, sheetRow, block[r][c]);
            // This has to follow SetCell, because the pasted text brings its own link field.
            if (sheetRow == 0)
                SetVerticalLink(sheetCol, sheetRow, true);
        }
    }
}

// Works cell by cell without a range check of its own; a width or height of 0 writes nothing.
void ClearCells(const CellRect& rect) {
    for (int row = rect.top; row < rect.top + rect.height; ++row) {
        for (int col = rect.left; col < rect.left + rect.width; ++col)
            SetCell(col, row, std::string(EmptyCellText));
    }
}

}  // namespace vornlet
