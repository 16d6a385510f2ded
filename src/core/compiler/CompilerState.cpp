// The compiler's state and its start-up.
#include "compiler/CompilerState.h"

#include "compiler/BranchTree.h"
#include "compiler/ListingGrid.h"

namespace vornlet {

std::vector<std::string> RungRanges;
std::vector<std::string> BlockRanges;
std::vector<std::string> WorkRows;
std::vector<std::string> IntermediateCode;
std::vector<IndexRange> RungRowRanges;
std::vector<IndexRange> BlockColumnRanges;

namespace {

std::vector<std::string> TextsOf(const std::vector<IndexRange>& ranges) {
    std::vector<std::string> texts;
    texts.reserve(ranges.size());
    for (const IndexRange& range : ranges)
        texts.push_back(RangeText(range));
    return texts;
}

}  // namespace

void SetRungRanges(std::vector<IndexRange> ranges) {
    RungRanges = TextsOf(ranges);
    RungRowRanges = std::move(ranges);
}

void SetBlockRanges(std::vector<IndexRange> ranges) {
    BlockRanges = TextsOf(ranges);
    BlockColumnRanges = std::move(ranges);
}

std::string RangeText(IndexRange range) {
    std::string text = std::to_string(range.first);
    text += '.';
    text += std::to_string(range.last);
    return text;
}

int ListingRowCount() {
    return StatementGrid().ListingRowCount();
}

void StartCompilerModule() {
    SetRungRanges({});
    SetBlockRanges({});
    WorkRows.clear();
    IntermediateCode.clear();
    BranchTree.Clear("qoj");
    StatementGrid() = ListingGrid();
}

}  // namespace vornlet
