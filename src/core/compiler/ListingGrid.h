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

    int RowCount() const { return rowCount_; }
    // Rows added are empty; rows cut off are gone. The header row always stays.
    void SetRowCount(int count);

    // Out-of-range cells read as empty; writes to them fail with the list-index error.
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);

    // Blanks the rows of the previous listing, then writes each statement as a numbered row
    // (number in column 0, mnemonic in column 1, operands after it) and cuts the grid to them.
    // A statement of more than four operands fails with the list-index error before anything
    // is written.
    void WriteListing(const StatementList& statements);

    // Rows in use, header included: listed statements + 1; 1 until a listing is written, while
    // the grid shows its one empty row.
    int ListingRowCount() const { return listed_ ? RowCount() : 1; }

private:
    // A row holds its cells up to the last one written; the cells after it read as empty.
    using Row = std::vector<std::string>;

    bool ShowsStatement(int row) const;
    // The row's own cells, made from its statement when it shows one, for a cell typed into it.
    Row& TypedRow(int row);

    // Rows 1 to shown_ show the listing's statements, numbered from 0, until a cell is typed
    // into them; a listing of a hundred thousand statements so costs its words, not a string
    // per cell.
    StatementList statements_;
    int shown_ = 0;
    // The header in row 0, then the rows typed into: an empty row here shows its statement, or
    // nothing. Rows past the end are empty.
    std::vector<Row> typed_;
    int rowCount_ = 2;
    bool listed_ = false;
};

// The one grid of the program.
ListingGrid& StatementGrid();

}  // namespace vornlet
