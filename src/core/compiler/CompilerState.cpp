// The compiler's state and its start-up.
#include "core/compiler/CompilerState.h"

#include <charconv>

#include "core/compiler/BranchTree.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/ListingGrid.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {

std::vector<std::string> RungRanges;
std::vector<std::string> BlockRanges;
std::vector<std::string> WorkRows;
std::vector<std::string> IntermediateCode;
std::vector<IndexRange> RungRowRanges;
std::vector<IndexRange> BlockColumnRanges;

namespace {

// "first.last" over what text held, in its storage, written in one piece: a compile writes one
// for every rung of the sheet.
void WriteRangeText(IndexRange range, std::string& text) {
    char digits[32];
    char* end = std::to_chars(digits, digits + 15, range.first).ptr;
    *end++ = '.';
    end = std::to_chars(end, digits + sizeof digits, range.last).ptr;
    text.assign(digits, end);
}

// The texts of ranges, written over the strings the list already holds.
void WriteRangeTexts(std::span<const IndexRange> ranges, std::vector<std::string>& texts) {
    texts.resize(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i)
        WriteRangeText(ranges[i], texts[i]);
}

// The run of a plain row's text from the start of cell first to the end of cell last: its
// cells joined by ";". The row holds at least first ";".
std::string_view CellRun(std::string_view row, IndexRange cells) {
    size_t begin = 0;
    for (int c = 0; c < cells.first; ++c)
        begin = row.find(';', begin) + 1;
    size_t end = row.find(';', begin);  // the end of the run's first cell
    for (int c = cells.first + 1; c <= cells.last && end != std::string_view::npos; ++c)
        end = row.find(';', end + 1);
    return row.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// The rows MoveBlockByRows builds from plain rows of ColumnCount cells at least: there the
// block's cells joined by ";" are the run of the row text from its first cell to its last.
void WriteMovedPlainRows(std::span<const std::string> rows, IndexRange block) {
    WorkRows.resize(rows.size());
    for (size_t j = 0; j < rows.size(); ++j) {
        std::string& moved = WorkRows[j];
        moved.assign(CellRun(rows[j], block));
        for (int c = block.last - block.first + 1; c < ColumnCount; ++c) {
            moved += ';';
            moved += EmptyCellText;
        }
    }
}

}  // namespace

DeferredTextLists::~DeferredTextLists() {
    try {
        Write();
    } catch (...) {  // NOLINT(bugprone-empty-catch): out of memory; the compile fails anyway
    }
}

void DeferredTextLists::SetBlockRanges(std::span<const IndexRange> ranges) {
    BlockColumnRanges.assign(ranges.begin(), ranges.end());
    blocksWaiting_ = true;
    ++blockSets_;
}

void DeferredTextLists::HandRows(int firstRow, int count, std::optional<IndexRange> block) {
    rowsWaiting_ = true;
    ++rowHandings_;
    firstRow_ = firstRow;
    count_ = count;
    block_ = block;
}

void DeferredTextLists::Write() {
    BranchTree.WriteTexts();  // its words point into the sheet's rows
    if (blocksWaiting_) {
        blocksWaiting_ = false;
        WriteRangeTexts(BlockColumnRanges, BlockRanges);
    }
    if (!rowsWaiting_)
        return;
    rowsWaiting_ = false;
    const std::span<const std::string> rows(LadderSheet.data() + firstRow_,
                                            static_cast<size_t>(count_));
    if (block_)
        WriteMovedPlainRows(rows, *block_);
    else
        WorkRows.assign(rows.begin(), rows.end());
}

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
    SheetCompiledRungs().Clear();
}

}  // namespace vornlet
