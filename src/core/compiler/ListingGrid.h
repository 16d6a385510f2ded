// The statement-list grid: six columns of text cells under a fixed header row, written by
// the compiler, shown and edited by the STL view, read by Send. It is the one holder of the
// listing's row count.
#pragma once

#include <string>
#include <vector>

#include "compiler/Listing.h"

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

    // Blanks the rows of the previous listing, then writes each statement as a numbered row
    // (number in column 0, mnemonic in column 1, operands after it) and cuts the grid to them.
    // A statement of more than four operands fails with the list-index error before anything
    // is written.
    void WriteListing(const std::vector<ListedStatement>& statements);

    // Rows in use, header included: listed statements + 1; 1 until a listing is written, while
    // the grid shows its one empty row.
    int ListingRowCount() const { return listed_ ? RowCount() : 1; }

private:
    // A row holds its cells up to the last one written; the cells after it read as empty. A
    // listing of a hundred thousand statements so costs its few words a row, not six cells.
    using Row = std::vector<std::string>;

    std::vector<Row> rows_;
    bool listed_ = false;
};

// The one grid of the program.
ListingGrid& StatementGrid();

}  // namespace vornlet
