// Rung translation: one-row rungs, and the blocks of a rung of several rows moved one by one
// to column 0 and translated as a one-line block, a parallel block or the output block.
#include "core/compiler/RungTranslation.h"

#include <algorithm>
#include <optional>

#include "core/base/Errors.h"
#include "core/base/Invariant.h"
#include "core/base/UiHooks.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/BlockAnalysis.h"
#include "core/compiler/BranchAnalysis.h"
#include "core/compiler/BranchMerge.h"
#include "core/compiler/BranchTree.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/SeriesTranslation.h"
#include "core/compiler/WorkGrid.h"
#include "core/device/InstructionTable.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/ListItem.h"
#include "core/text/SplitText.h"

namespace vornlet {

using namespace std::string_view_literals;

// Turns rungs into instruction lines and markers appended to IntermediateCode. TranslateRungInto
// writes the rung's opening marker, has its column blocks analysed, then takes one of three paths:
// a single row is translated directly, a regular grid moves its blocks as typed cells, and an
// irregular one moves them as text. Both block paths meet in TranslateBlock, which treats the last
// block as outputs and the others as logic leading to them. The stages share global lists, so
// blocks must be handled from left to right, and WorkRows is replaced before a block's code is
// appended.
std::string GetListCell(std::span<const std::string> list, int col, int row) {
    const TextItems cells(ListItem(list, row), ';', ItemsThrough(col));
    return std::string(cells.At(col));
}

void PutListCell(std::vector<std::string>& list, int col, int row, const std::string& cellText) {
    std::string& rowText = ListItem(list, row);
    const TextItems cells(rowText, ';');
    // The result is dropped on purpose: the call raises when the row has no cell col, before the
    // row's text is touched. Without it, such a col would match nothing in the loop and the new
    // cell would be lost silently.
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

// With first 3 and last 5, columns 3 to 5 land in 0 to 2, and columns 3 to ColumnCount - 1 are
// then emptied. The cells are written one at a time, so a failure midway leaves blockRows partly
// moved.
void MoveBlockByCells(std::span<const std::string> rungRows, std::vector<std::string>& blockRows,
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

bool MoveBlockByRows(std::span<const std::string> rungRows, std::vector<std::string>& blockRows,
                     int first, int last) {
    // The rows are collected apart and moved into blockRows only at the end, so that each return
    // of false leaves blockRows as it was for the cell-by-cell move.
    std::vector<std::string> moved;
    moved.reserve(rungRows.size());
    for (const std::string& rungRow : rungRows) {
        const TextItems cells(rungRow, ';', ItemsThrough(last));
        // The split stops after cell last, so a size of last or less means that the row ends
        // before the block does.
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
        // The block filled last - first + 1 cells; these bring the row up to ColumnCount,
        // replacing whatever an earlier block had there.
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

// Lets add append lines to IntermediateCode, and takes them out again when it throws: the
// stage appends a row's lines whole or not at all.
template <typename Add>
void AppendWhole(const Add& add) {
    // Only the length is remembered, so add may append lines but must not change those already
    // there: the rollback cuts the list back and restores nothing else.
    const size_t size = IntermediateCode.size();
    try {
        add(IntermediateCode);
    } catch (...) {
        IntermediateCode.resize(size);
        throw;
    }
}

void TranslateOneRowRung(const RungGrid& grid, DeferredTextLists& lists) {
    // No column range is given, because a one-row rung is handed over whole rather than as a block
    // moved to column 0.
    lists.HandRows(grid.firstRow, 1, std::nullopt);
    AppendWhole([&grid](std::vector<std::string>& code) {
        TranslateCells(grid.rows[0], 0 < LineCount, code);
    });
    IntermediateCode.emplace_back("==="sv);
}

// The kind of the block's cell (row, 0) as GetElementKind reads it from BlockRows.
std::optional<ElementKind> FirstCellKind(const WorkGrid& block, int row) {
    if (row >= LineCount)
        return std::nullopt;
    return block.At(row, 0).Kind();
}

// A row beyond LineCount counts as one, as its kind is no empty cell.
bool IsOutputRow(const WorkGrid& block, int row) {
    return FirstCellKind(block, row) != ElementKind::Empty;
}

// handToWorkRows() stands for "WorkRows := BlockRows", which comes before each translation.
template <typename Hand>
void TranslateOutputBlock(const WorkGrid& block, const Hand& handToWorkRows) {
    // The outputs are counted first because the opening line depends on the total. Three output
    // rows give MPS, row, "===", MRD, row, "===", MPP, row, "==="; two give MPS and MPP with no
    // MRD; one gives "+++", row, "===". With none, nothing is appended and WorkRows keeps its
    // content.
    int count = 0;
    for (int j = 0; j < block.RowCount(); ++j)
        count += IsOutputRow(block, j) ? 1 : 0;
    // Translation leaves WorkRows as it is, so one copy serves every branch.
    if (count > 0)
        handToWorkRows();
    int p = 0;
    for (int j = 0; j < block.RowCount() && p < count; ++j) {
        if (!IsOutputRow(block, j))
            continue;
        if (p == 0 && count >= 2)
            IntermediateCode.emplace_back(MnemonicOf(Op::Mps));
        // p counts output rows, not grid rows, so blank-headed rows between outputs do not shift
        // the choice: with count 3, p = 1 gives MRD and p = 2 gives MPP.
        if (p > 0)
            IntermediateCode.emplace_back(MnemonicOf(p + 1 == count ? Op::Mpp : Op::Mrd));
        // A failing row takes its own lines and a "+++" back out, while the stack instruction
        // appended just above stays.
        AppendWhole([&block, j, count](std::vector<std::string>& code) {
            if (count < 2)
                code.emplace_back("+++"sv);
            TranslateRow(block, code, j);
        });
        IntermediateCode.emplace_back("==="sv);
        ++p;
    }
}

// Tests the columns as IsVerticalLink(BlockRows, 1, m) does.
bool HasLinkInSecondRow(const WorkGrid& block) {
    // This test comes before the row count check: on a sheet of a single line the answer is false,
    // not an index error.
    if (1 >= LineCount)
        return false;
    if (block.RowCount() < 2)
        throw ListIndexError(1);
    for (int m = 0; m < ColumnCount; ++m) {
        if (block.At(1, m).HasLink())
            return true;
    }
    return false;
}

// Looks only at column 0 of the rows below the first: one occupied cell there makes the block
// parallel, whatever the other columns hold.
bool IsOneLineBlock(const WorkGrid& block) {
    for (int j = 1; j < block.RowCount(); ++j) {
        if (IsOutputRow(block, j))
            return false;
    }
    return true;
}

// A block without a link in its second row adds no code and does not replace WorkRows. Otherwise
// it is either one line, which continues the logic on hand after "+++", or parallel, which goes
// through branch analysis and then the merge. A stop from either of these returns before ANB and
// "---" are appended.
template <typename Hand>
StageResult TranslateInnerBlock(const WorkGrid& block, bool firstBlock, WorkBudget* budget,
                                const Hand& handToWorkRows) {
    if (!HasLinkInSecondRow(block))
        return std::nullopt;
    const bool oneLine = IsOneLineBlock(block);
    handToWorkRows();
    if (oneLine) {
        AppendWhole([&block](std::vector<std::string>& code) {
            code.emplace_back("+++"sv);
            TranslateRow(block, code, 0);
        });
        IntermediateCode.emplace_back("---"sv);
        SetCaption("oneline ");
        return std::nullopt;
    }
    if (StageResult stop = TryAnalyseBranches(block, budget))
        return stop;
    if (StageResult stop = TryMergeBranchTree())
        return stop;
    // A parallel block's code stands on its own, so it has to be joined in series with the logic
    // before it; the first block has nothing before it to join.
    if (!firstBlock)
        IntermediateCode.emplace_back(MnemonicOf(Op::Anb));
    IntermediateCode.emplace_back("---"sv);
    return std::nullopt;
}

template <typename Hand>
StageResult TranslateBlock(const WorkGrid& block, size_t i, WorkBudget* budget, const Hand& hand) {
    // The position alone decides: a rung with a single block has it translated as outputs, even
    // though it is also the first.
    if (i + 1 == BlockColumnRanges.size()) {
        TranslateOutputBlock(block, hand);
        return std::nullopt;
    }
    return TranslateInnerBlock(block, i == 0, budget, hand);
}

// A view into LadderSheet, not a copy, so it holds only while the sheet's list is neither resized
// nor replaced.
std::span<const std::string> SheetRowsOf(const RungGrid& grid) {
    return {LadderSheet.data() + grid.firstRow, grid.rows.size()};
}

// Every cell of the rung stays one cell when moved: the blocks move as typed cells, and
// WorkRows receives the rows of the last block handed to it, once.
StageResult TranslateRegularRung(const RungGrid& grid, WorkBudget* budget,
                                 RungTranslationState& state) {
    DeferredTextLists& lists = state.lists;
    WorkGrid& block = state.block;  // its buffers serve every block of every rung
    // Only the columns of the latest hand-over are kept. If blocks 0 and 2 were handed over and
    // block 1 was skipped, the rows of block 2 are written, once.
    std::optional<IndexRange> handed;
    const auto writeWorkRows = [&grid, &handed, &lists] {
        if (handed)
            lists.HandRows(grid.firstRow, grid.RowCount(), *handed);
    };
    StageResult stop;
    // The rows are handed to the lists on every way out, by exception, by stop or at the normal
    // end, so WorkRows shows the last block handed over before a failure too.
    try {
        for (size_t i = 0; i < BlockColumnRanges.size() && !stop; ++i) {
            const IndexRange columns = BlockColumnRanges[i];
            block.Move(grid, columns);
            stop = TranslateBlock(block, i, budget, [&handed, columns] { handed = columns; });
        }
    } catch (...) {
        writeWorkRows();
        throw;
    }
    writeWorkRows();
    return stop;
}

// Rows that hold blanks, quotes or too few cells: the blocks move as text, as drawn.
StageResult TranslateIrregularRung(const RungGrid& grid, WorkBudget* budget,
                                   DeferredTextLists& lists) {
    const std::span<const std::string> rungRows = SheetRowsOf(grid);
    std::vector<std::string> blockRows(rungRows.size(), EmptyRowText());
    // Once false, this stays false for the rest of the rung: after a cell-by-cell move, blockRows
    // may hold cells that split differently, which MoveBlockByRows does not allow for.
    bool regularRows = true;
    WorkGrid block;
    const auto hand = [&blockRows, &lists] {
        // Rows still held back from an earlier rung would otherwise be written later, over the
        // newer ones assigned here.
        lists.DropRows();
        WorkRows = blockRows;
    };
    for (size_t i = 0; i < BlockColumnRanges.size(); ++i) {
        const IndexRange columns = BlockColumnRanges[i];
        regularRows =
            regularRows && MoveBlockByRows(rungRows, blockRows, columns.first, columns.last);
        if (!regularRows)
            MoveBlockByCells(rungRows, blockRows, columns.first, columns.last);
        block.Read(blockRows);
        StageResult stop;
        // The branch tree's words point into the block's rows, which change or go next.
        try {
            stop = TranslateBlock(block, i, budget, hand);
        } catch (...) {
            BranchTree.WriteTexts();
            throw;
        }
        BranchTree.WriteTexts();
        if (stop)
            return stop;
    }
    return std::nullopt;
}

StageResult TranslateRungInto(int k, const RungGrid& grid, WorkBudget* budget,
                              RungTranslationState& state) {
    // Appended before anything can fail, so a rung that stops in its analysis still leaves its
    // opening marker.
    IntermediateCode.emplace_back("[ ]"sv);
    if (StageResult stop = TryAnalyseRungBlocks(k, grid, &state.lists))
        return stop;
    const IndexRange rung = ListItem(RungRowRanges, k);
    if (rung.first == rung.last) {
        TranslateOneRowRung(grid, state.lists);
        return std::nullopt;
    }
    return grid.Regular() ? TranslateRegularRung(grid, budget, state)
                          : TranslateIrregularRung(grid, budget, state.lists);
}

}  // namespace

StageResult TryTranslateRung(int k, const RungGrid& grid, WorkBudget* budget,
                             RungTranslationState* state) {
    // With a state, the caller's lists keep the held-back texts and the caller decides when they
    // are written. Without one, they are written before this returns.
    if (state)
        return TranslateRungInto(k, grid, budget, *state);
    // Written at once, on a failure too (by the holder going).
    RungTranslationState own;
    const StageResult stop = TranslateRungInto(k, grid, budget, own);
    own.lists.Write();
    return stop;
}

void TranslateRung(int k, const RungGrid& grid, WorkBudget* budget) {
    RaiseStop(TryTranslateRung(k, grid, budget));
}

void TranslateRung(int k, WorkBudget* budget) {
    // An unknown k gets an empty grid instead of an out-of-range read here; the translation then
    // meets the bad index itself, after "[ ]" has been appended.
    const bool known = k >= 0 && k < static_cast<int>(RungRowRanges.size());
    const RungGrid grid = known ? ReadRungGrid(RungRowRanges[static_cast<size_t>(k)]) : RungGrid{};
    TranslateRung(k, grid, budget);
}

// No state is passed, so each rung's texts are written before the next rung begins, and the first
// failure ends the loop with the earlier rungs' code in place.
void TranslateRungs() {
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k)
        TranslateRung(k);
}

}  // namespace vornlet
