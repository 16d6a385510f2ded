// Rung translation: every rung into IntermediateCode, as instruction lines between the
// structure markers "[ ]" (rung start), "+++" (continue the logic on hand), "---" (end of an
// inner block) and "===" (end of an output branch or of a one-row rung), with the
// instructions "MPS", "MRD", "MPP" around several output branches and "ANB" after a parallel
// block that is not the rung's first.
#pragma once

#include <string>
#include <vector>

namespace vornlet {

// Cell col of list[row], by the split rule. Fails with the list-index error when the list
// has no such row or the row no such cell.
std::string GetListCell(const std::vector<std::string>& list, int col, int row);
// Replaces cell col of list[row] and joins the row again with ";".
void PutListCell(std::vector<std::string>& list, int col, int row, const std::string& cellText);

// Appends the intermediate code of rung RungRanges[k] to IntermediateCode, starting with its
// "[ ]". A failure leaves what was appended before it in place. This is one rung's whole
// contribution, so a caller may compile rung by rung and take the code appended by each call
// as that rung's fragment.
void TranslateRung(int k);

// TranslateRung for every rung, in order.
void TranslateRungs();

}  // namespace vornlet
