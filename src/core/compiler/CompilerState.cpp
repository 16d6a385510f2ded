// The compiler's state and its start-up.
#include "compiler/CompilerState.h"

#include <charconv>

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

void AppendNumber(std::string& text, int number) {
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// "first.last" over what text held, in its storage.
void WriteRangeText(IndexRange range, std::string& text) {
    text.clear();
    AppendNumber(text, range.first);
    text += '.';
    AppendNumber(text, range.last);
}

// The texts of ranges, written over the strings the list already holds.
void WriteRangeTexts(std::span<const IndexRange> ranges, std::vector<std::string>& texts) {
    texts.resize(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i)
        WriteRangeText(ranges[i], texts[i]);
}

}  // namespace

std::string RangeText(IndexRange range) {
    std::string text;
    WriteRangeText(range, text);
    return text;
}

void SetRungRanges(std::vector<IndexRange> ranges) {
    WriteRangeTexts(ranges, RungRanges);
    RungRowRanges = std::move(ranges);
}

void SetBlockRanges(std::span<const IndexRange> ranges) {
    WriteRangeTexts(ranges, BlockRanges);
    BlockColumnRanges.assign(ranges.begin(), ranges.end());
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
