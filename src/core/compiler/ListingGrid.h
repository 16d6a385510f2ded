// The statement-list grid: six columns of text cells under a fixed header row, written by
// the compiler, shown and edited by the STL view, read by Send. It is the one holder of the
// listing's row count.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/Listing.h"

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

    // Blanks the rows of the previous listing, then shows each statement as a numbered row
    // (number in column 0, mnemonic in column 1, operands after it, as printed) and cuts the
    // grid to them. The grid keeps the list, which shares its store with the caller's.
    void WriteListing(const StatementList& statements);
    // The same for instruction lines, whatever words they hold, each row a line's words: a
    // line of more than five words fails with the list-index error before anything is written.
    void WriteListingLines(std::vector<std::string> lines);

    // The compiled statement row shows, when it shows one and no cell of it was typed into.
    const CompiledStatement* ShownStatement(int row) const;

    // Rows in use, header included: listed statements + 1; 1 until a listing is written, while
    // the grid shows its one empty row.
    int ListingRowCount() const { return listed_ ? RowCount() : 1; }

private:
    // A row holds its cells up to the last one written; the cells after it read as empty.
    using Row = std::vector<std::string>;

    bool ShowsStatement(int row) const;
    // The row's own cells, made from its statement when it shows one, for a cell typed into it.
    Row& TypedRow(int row);

    // Rows 1 to shown_ show the listing's statements (or, written as lines, its lines),
    // numbered from 0, until a cell is typed into them; a listing of a hundred thousand
    // statements so costs the statements, not a string per cell.
    std::string ShownCell(int row, int col) const;
    StatementList statements_;
    std::vector<std::string> lines_;
    bool showsLines_ = false;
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
