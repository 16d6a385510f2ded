// Rung translation: every rung into IntermediateCode, as instruction lines between the
// structure markers "[ ]" (rung start), "+++" (continue the logic on hand), "---" (end of an
// inner block) and "===" (end of an output branch or of a one-row rung), with the
// instructions MPS, MRD, MPP around several output branches and ANB after a parallel
// block that is not the rung's first.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/compiler/RungGrid.h"
#include "core/compiler/TranslationStop.h"
#include "core/compiler/WorkBudget.h"
#include "core/compiler/WorkGrid.h"

namespace vornlet {

// Cell col of list[row], by the split rule. Fails with the list-index error when the list
// has no such row or the row no such cell.
std::string GetListCell(std::span<const std::string> list, int col, int row);
// Replaces cell col of list[row] and joins the row again with ";".
void PutListCell(std::vector<std::string>& list, int col, int row, const std::string& cellText);

// Moves the columns first to last of every rung row to column 0 of the same row of blockRows
// and empties the cells right of them, with GetListCell and PutListCell cell by cell.
void MoveBlockByCells(std::span<const std::string> rungRows, std::vector<std::string>& blockRows,
                      int first, int last);
// The rows MoveBlockByCells leaves, built whole with one split and one join per row. Valid
// when every row of blockRows holds ColumnCount cells that each stay one cell when joined and
// split again, as fresh rows and rows built here do. Returns false and changes nothing when
// a moved cell would not stay one cell (only a quoted item of a damaged row can fail to) or a
// rung row is too short; the cell-by-cell move then gives the result or the error.
bool MoveBlockByRows(std::span<const std::string> rungRows, std::vector<std::string>& blockRows,
                     int first, int last);

// What a compile keeps from rung to rung for the translation: the text lists it holds back
// until it ends, and the buffers of the work rows, which each block writes over.
struct RungTranslationState {
    DeferredTextLists lists;
    WorkGrid block;
};

// Appends the intermediate code of rung RungRanges[k] to IntermediateCode, starting with its
// "[ ]". A failure leaves what was appended before it in place. This is one rung's whole
// contribution, so a caller may compile rung by rung and take the code appended by each call
// as that rung's fragment. A budget bounds the branch analysis of its parallel blocks; past it
// the translation fails with WorkBudgetExceeded.
void TranslateRung(int k, WorkBudget* budget = nullptr);
// The same, reading the rung's cells from its grid, ReadRungGrid(RungRowRanges[k]).
void TranslateRung(int k, const RungGrid& grid, WorkBudget* budget = nullptr);
// The same, stopping with the list-index error or the budget's end as a value, with what was
// appended before it left in place. Other errors (a cell that cannot be read) still raise.
// With a state, the BlockRanges and WorkRows texts wait in it instead of being written.
StageResult TryTranslateRung(int k, const RungGrid& grid, WorkBudget* budget = nullptr,
                             RungTranslationState* state = nullptr);

// TranslateRung for every rung, in order.
void TranslateRungs();

}  // namespace vornlet
