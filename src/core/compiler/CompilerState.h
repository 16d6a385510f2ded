// The compiler's state: the lists its stages share. They live for the whole run and keep their
// content between compiles.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vornlet {

// A run of sheet rows (a rung) or of columns (a block), both ends included.
struct IndexRange {
    int first = 0;
    int last = 0;
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// One "first.last" sheet-row range per rung.
extern std::vector<std::string> RungRanges;
// One "first.last" column range per block of the current rung.
extern std::vector<std::string> BlockRanges;
// The rows handed to series and branch translation.
extern std::vector<std::string> WorkRows;
// Instruction lines and structure markers of the whole sheet.
extern std::vector<std::string> IntermediateCode;
// Rows of the statement-list grid in use, header included: listed statements + 1, and 1 before
// the first listing. The grid holds it (ListingGrid::ListingRowCount).
int ListingRowCount();

// RungRanges and BlockRanges as the stages read them. Each is written only together with its
// text list, by the setters below (or DeferredTextLists), so the two agree wherever read.
extern std::vector<IndexRange> RungRowRanges;
extern std::vector<IndexRange> BlockColumnRanges;
void SetRungRanges(std::vector<IndexRange> ranges);
void SetBlockRanges(std::span<const IndexRange> ranges);
// "first.last" in decimal.
std::string RangeText(IndexRange range);

// The text lists that a rung's translation writes, BlockRanges and WorkRows, held back as typed
// values: a compile translates rung after rung, and only what its last rungs wrote remains, so
// the texts are written once, when the holder goes (the compile ends, however it ends) or is
// told to. BlockColumnRanges stays current meanwhile. Writing them also writes the branch tree's
// texts, whose words point into the sheet's rows: the sheet must stay unchanged until then.
class DeferredTextLists {
public:
    DeferredTextLists() = default;
    DeferredTextLists(const DeferredTextLists&) = delete;
    DeferredTextLists& operator=(const DeferredTextLists&) = delete;
    // Writes what waits; a failure to write (out of memory) is dropped.
    ~DeferredTextLists();

    // BlockColumnRanges := ranges; BlockRanges follows.
    void SetBlockRanges(std::span<const IndexRange> ranges);
    // WorkRows := the sheet rows firstRow on, count of them: whole (no block), or the block's
    // columns moved to column 0 with empty cells right of them, which needs rows that each
    // hold ColumnCount plain cells at least.
    void HandRows(int firstRow, int count, std::optional<IndexRange> block);
    // WorkRows was written directly: the rows handed before no longer wait.
    void DropRows() {
        rowsWaiting_ = false;
        ++rowHandings_;
    }
    // Writes the texts that wait.
    void Write();

    // How often BlockRanges and WorkRows were set through this holder: a compile that takes a
    // rung's translation from an earlier compile sees by them which rung wrote them last.
    int BlockRangesSet() const { return blockSets_; }
    int RowsHanded() const { return rowHandings_; }

private:
    int blockSets_ = 0;
    int rowHandings_ = 0;
    bool blocksWaiting_ = false;
    bool rowsWaiting_ = false;
    int firstRow_ = 0;
    int count_ = 0;
    std::optional<IndexRange> block_;
};

// Resets the compiler module: empty lists, an empty branch tree, a fresh statement grid (so
// ListingRowCount 1), no rungs kept from an earlier compile.
void StartCompilerModule();

}  // namespace vornlet
