// The statement-list grid.
#include "core/compiler/ListingGrid.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "core/base/Errors.h"
#include "core/text/SplitText.h"

namespace vornlet {

namespace {

// Keeps the statement list in two layers: the last listing, held as statements or as lines, and
// the rows typed into. A read asks ShowsStatement first; where the listing shows through, the
// cell's text is made on the spot, otherwise typed_ supplies it. The first write to a listed row
// copies its cells into typed_, and from then on that copy hides the statement. Writing a listing
// replaces both layers and sets the row count.
std::string NumberText(int n) {
    char number[16];
    const auto written = std::to_chars(std::begin(number), std::end(number), n);
    // to_chars writes no terminating zero, so the string's end is taken from the returned pointer.
    return std::string(number, written.ptr);
}

// A listed statement's cells as the grid shows them: number, mnemonic, operands.
std::string StatementCell(const CompiledStatement& statement, int n, int col) {
    if (col == 0)
        return NumberText(n);
    if (col == 1)
        return std::string(StatementMnemonic(statement));
    return StatementOperand(statement, static_cast<size_t>(col) - 2);
}

// The same for a line: its words in columns 1 on.
std::string LineCell(std::string_view line, int n, int col) {
    if (col == 0)
        return NumberText(n);
    const TextItems words(line, ' ');
    const size_t w = static_cast<size_t>(col) - 1;
    return w < words.Size() ? std::string(words[w]) : std::string();
}

// Cells a line's words fill after the number.
size_t LineCells(std::string_view line) {
    return TextItems(line, ' ').Size();
}

}  // namespace

// Only the header is stored. Row 1 exists by rowCount_ alone and reads as empty because it lies
// past the end of typed_.
ListingGrid::ListingGrid() : typed_(1) {
    typed_[0] = {"No.", "Cmd", "Data...", "...", "...", "..."};
}

void ListingGrid::SetRowCount(int count) {
    rowCount_ = std::max(count, 1);
    if (typed_.size() > static_cast<size_t>(rowCount_))
        typed_.resize(static_cast<size_t>(rowCount_));
    // Lowering shown_ keeps cut statements from coming back: with 4 statements, a count of 3
    // leaves shown_ at 2, and a later count of 5 adds rows 3 and 4 empty.
    shown_ = std::min(shown_, rowCount_ - 1);
}

// An empty row in typed_ is mere padding. Typing into row 5 first grows typed_ to 6 rows, and rows
// 1 to 4, still empty, go on showing their statements.
bool ListingGrid::ShowsStatement(int row) const {
    return row >= 1 && row <= shown_ &&
           (static_cast<size_t>(row) >= typed_.size() || typed_[static_cast<size_t>(row)].empty());
}

std::string ListingGrid::Cell(int col, int row) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= kColumnCount)
        return {};
    if (ShowsStatement(row))
        return ShownCell(row, col);
    if (static_cast<size_t>(row) >= typed_.size())
        return {};
    const Row& cells = typed_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)]
                                                   : std::string();
}

ListingGrid::Row& ListingGrid::TypedRow(int row) {
    const bool statement = ShowsStatement(row);
    if (static_cast<size_t>(row) >= typed_.size())
        typed_.resize(static_cast<size_t>(row) + 1);
    // Taken only after the resize, which may move the rows. The reference returned is good until
    // typed_ is next resized.
    Row& cells = typed_[static_cast<size_t>(row)];
    if (statement) {
        const size_t n = static_cast<size_t>(row) - 1;
        // A line needs its words plus the number; a statement needs number, mnemonic and operands,
        // so two operands make 4 cells. The loop can fill them from ShownCell because that reads
        // the listing, not typed_.
        cells.resize(showsLines_ ? LineCells(lines_[n]) + 1 : statements_[n].count + 2u);
        for (size_t col = 0; col < cells.size(); ++col)
            cells[col] = ShownCell(row, static_cast<int>(col));
    }
    return cells;
}

std::string ListingGrid::ShownCell(int row, int col) const {
    const size_t n = static_cast<size_t>(row) - 1;
    return showsLines_ ? LineCell(lines_[n], row - 1, col)
                       : StatementCell(statements_[n], row - 1, col);
}

// Row n shows statement n - 1. The result is null for a listing written as lines, and the pointer
// lasts only until the next listing is written.
const CompiledStatement* ListingGrid::ShownStatement(int row) const {
    if (showsLines_ || !ShowsStatement(row))
        return nullptr;
    return &statements_[static_cast<size_t>(row) - 1];
}

void ListingGrid::SetCell(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount())
        throw ListIndexError(row);
    if (col < 0 || col >= kColumnCount)
        throw ListIndexError(col);
    Row& cells = TypedRow(row);
    if (static_cast<size_t>(col) >= cells.size()) {
        // Cells past the row's end already read as empty, so nothing is stored. A listed row has
        // become a typed one by now all the same, and ShownStatement no longer returns its
        // statement.
        if (text.empty())
            return;
        cells.resize(static_cast<size_t>(col) + 1);
    }
    cells[static_cast<size_t>(col)] = std::move(text);
}

// Every row below the header is written over whole, the empty row shown before the first
// listing too: text typed there would otherwise stay beside the first statement and be sent
// with it.
void ListingGrid::WriteListing(const StatementList& statements) {
    statements_ = statements;
    lines_.clear();
    showsLines_ = false;
    typed_.resize(1);
    shown_ = static_cast<int>(statements.size());
    rowCount_ = shown_ + 1;
    listed_ = true;
}

void ListingGrid::WriteListingLines(std::vector<std::string> lines) {
    // The whole list is checked before any member changes, so a failure leaves the previous
    // listing in place. Five words and the number just fill the six columns.
    for (const std::string& line : lines) {
        if (LineCells(line) + 1 > static_cast<size_t>(kColumnCount))
            throw ListIndexError(static_cast<long long>(kColumnCount));
    }
    lines_ = std::move(lines);
    statements_ = StatementList();
    showsLines_ = true;
    typed_.resize(1);
    // Counted from lines_, since the parameter has been moved from.
    shown_ = static_cast<int>(lines_.size());
    rowCount_ = shown_ + 1;
    listed_ = true;
}

ListingGrid& StatementGrid() {
    static ListingGrid grid;
    return grid;
}

}  // namespace vornlet
