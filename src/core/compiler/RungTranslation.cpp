// Rung translation: one-row rungs, and the blocks of a rung of several rows moved one by one
// to column 0 and translated as a one-line block, a parallel block or the output block.
#include "compiler/RungTranslation.h"

#include <algorithm>

#include "compiler/BlockAnalysis.h"
#include "compiler/BranchAnalysis.h"
#include "compiler/BranchMerge.h"
#include "compiler/Compiler.h"
#include "compiler/RungSegmentation.h"
#include "compiler/SeriesTranslation.h"
#include "sheet/CellCodec.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"
#include "sheet/UiHooks.h"

namespace vornlet {

std::string GetListCell(const std::vector<std::string>& list, int col, int row) {
    const TextItems cells(ListItem(list, row), ';', ItemsThrough(col));
    return std::string(cells.At(col));
}

void PutListCell(std::vector<std::string>& list, int col, int row, const std::string& cellText) {
    std::string& rowText = ListItem(list, row);
    const TextItems cells(rowText, ';');
    cells.At(col);
    std::string joined;
    joined.reserve(rowText.size() + cellText.size());
    for (size_t c = 0; c < cells.Size(); ++c) {
        if (c > 0)
            joined += ';';
        joined += static_cast<int>(c) == col ? std::string_view(cellText) : cells[c];
    }
    rowText = std::move(joined);
}

void MoveBlockByCells(const std::vector<std::string>& rungRows, std::vector<std::string>& blockRows,
                      int first, int last) {
    const int rows = static_cast<int>(rungRows.size());
    for (int j = 0; j < rows; ++j) {
        for (int c = first; c <= last; ++c) {
            PutListCell(blockRows, c - first, j, GetListCell(rungRows, c, j));
        }
    }
    const std::string empty(EmptyCellText);
    for (int j = 0; j < rows; ++j) {
        for (int c = last - first + 1; c < ColumnCount; ++c)
            PutListCell(blockRows, c, j, empty);
    }
}

bool MoveBlockByRows(const std::vector<std::string>& rungRows, std::vector<std::string>& blockRows,
                     int first, int last) {
    std::vector<std::string> moved;
    moved.reserve(rungRows.size());
    for (const std::string& rungRow : rungRows) {
        const TextItems cells(rungRow, ';', ItemsThrough(last));
        if (static_cast<int>(cells.Size()) <= last)
            return false;
        std::string row;
        row.reserve(rungRow.size());
        for (int c = first; c <= last; ++c) {
            if (!StaysOneItem(cells[static_cast<size_t>(c)], kRowDelimiters))
                return false;
            if (c > first)
                row += ';';
            row += cells[static_cast<size_t>(c)];
        }
        for (int c = last - first + 1; c < ColumnCount; ++c) {
            row += ';';
            row += EmptyCellText;
        }
        moved.push_back(std::move(row));
    }
    blockRows = std::move(moved);
    return true;
}

namespace {

void AppendLines(const std::vector<std::string>& lines) {
    IntermediateCode.insert(IntermediateCode.end(), lines.begin(), lines.end());
}

void TranslateOneRowRung(int row) {
    WorkRows.assign(1, ListItem(LadderSheet, row));
    std::vector<std::string> lines;
    TranslateRow(lines, 0);
    AppendLines(lines);
    IntermediateCode.push_back("===");
}

void TranslateOutputBlock(const std::vector<std::string>& blockRows) {
    std::vector<int> outputRows;
    for (int j = 0; j < static_cast<int>(blockRows.size()); ++j) {
        if (KindOf(GetElementKind(blockRows, j, 0)) != ElementKind::Empty)
            outputRows.push_back(j);
    }
    const size_t count = outputRows.size();
    // Translation leaves WorkRows as it is, so one copy serves every branch.
    if (count > 0)
        WorkRows = blockRows;
    for (size_t p = 0; p < count; ++p) {
        if (p == 0 && count >= 2)
            IntermediateCode.push_back("MPS");
        if (p > 0)
            IntermediateCode.push_back(p + 1 == count ? "MPP" : "MRD");
        std::vector<std::string> lines;
        TranslateRow(lines, outputRows[p]);
        if (count < 2)
            IntermediateCode.push_back("+++");
        AppendLines(lines);
        IntermediateCode.push_back("===");
    }
}

// Tests the columns as IsVerticalLink(blockRows, 1, m) does, with one split of the row.
bool HasLinkInSecondRow(const std::vector<std::string>& blockRows) {
    if (1 >= LineCount)
        return false;
    const CellRow cells(ListItem(blockRows, 1), static_cast<size_t>(ColumnCount));
    for (int m = 0; m < ColumnCount; ++m) {
        if (cells.At(m).HasLink())
            return true;
    }
    return false;
}

bool IsOneLineBlock(const std::vector<std::string>& blockRows) {
    for (int j = 1; j < static_cast<int>(blockRows.size()); ++j) {
        if (KindOf(GetElementKind(blockRows, j, 0)) != ElementKind::Empty)
            return false;
    }
    return true;
}

void TranslateInnerBlock(const std::vector<std::string>& blockRows, bool firstBlock,
                         WorkBudget* budget) {
    if (!HasLinkInSecondRow(blockRows))
        return;
    if (IsOneLineBlock(blockRows)) {
        WorkRows = blockRows;
        std::vector<std::string> lines;
        TranslateRow(lines, 0);
        IntermediateCode.push_back("+++");
        AppendLines(lines);
        IntermediateCode.push_back("---");
        SetCaption("oneline ");
        return;
    }
    WorkRows = blockRows;
    AnalyseBranches(budget);
    MergeBranchTree();
    if (!firstBlock)
        IntermediateCode.push_back("ANB");
    IntermediateCode.push_back("---");
}

void TranslateRungOfRows(int first, int last, WorkBudget* budget) {
    std::vector<std::string> rungRows;
    for (int r = first; r <= last; ++r)
        rungRows.push_back(ListItem(LadderSheet, r));
    std::vector<std::string> blockRows(rungRows.size(), EmptyRowText());
    bool regularRows = true;
    const size_t blockCount = BlockRanges.size();
    for (size_t i = 0; i < blockCount; ++i) {
        const TextItems range(BlockRanges[i], '.');
        const int blockFirst = StrToInt(range.At(0));
        const int blockLast = StrToInt(range.At(1));
        regularRows = regularRows && MoveBlockByRows(rungRows, blockRows, blockFirst, blockLast);
        if (!regularRows)
            MoveBlockByCells(rungRows, blockRows, blockFirst, blockLast);
        if (i + 1 == blockCount) {
            TranslateOutputBlock(blockRows);
        } else {
            TranslateInnerBlock(blockRows, i == 0, budget);
        }
    }
}

}  // namespace

void TranslateRung(int k, WorkBudget* budget) {
    IntermediateCode.push_back("[ ]");
    AnalyseRungBlocks(k);
    const TextItems range(ListItem(RungRanges, k), '.');
    if (range.At(0) == range.At(1)) {
        TranslateOneRowRung(StrToInt(range.At(0)));
    } else {
        TranslateRungOfRows(StrToInt(range.At(0)), StrToInt(range.At(1)), budget);
    }
}

void TranslateRungs() {
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k)
        TranslateRung(k);
}

}  // namespace vornlet
