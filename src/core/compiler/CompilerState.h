// The compiler's state: the lists its stages share. They live for the whole run and keep their
// content between compiles.
#pragma once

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
// text list, by the setters below, so the two never disagree.
extern std::vector<IndexRange> RungRowRanges;
extern std::vector<IndexRange> BlockColumnRanges;
void SetRungRanges(std::vector<IndexRange> ranges);
void SetBlockRanges(std::span<const IndexRange> ranges);
// "first.last" in decimal.
std::string RangeText(IndexRange range);

// Resets the compiler module: empty lists, an empty branch tree, a fresh statement grid (so
// ListingRowCount 1).
void StartCompilerModule();

}  // namespace vornlet
