// The statement-list grid: six columns of text cells under a fixed header row, written by
// the compiler, shown and edited by the STL view, read by Send.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vornlet {

class ListingGrid {
public:
    static constexpr int kColumnCount = 6;

    // Two rows: the header and one empty row, as the grid is first shown.
    ListingGrid();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // Rows added are empty; rows cut off are gone. The header row always stays.
    void SetRowCount(int count);

    // Out-of-range cells read as empty; writes to them fail with the list-index error.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

private:
    using Row = std::array<std::string, kColumnCount>;
    std::vector<Row> rows_;
};

// The one grid of the program.
ListingGrid& StatementGrid();

}  // namespace vornlet
