// Branch merge translation: BranchTree into load, OR and ORB sequences in IntermediateCode.
#pragma once

#include <string>
#include <vector>

#include "core/compiler/TranslationStop.h"

namespace vornlet {

// Emits the root's children, each after its own left part, joined pairwise by ORB (a node
// with a single child is emitted without it), and hands the list to FinishBranchCode. A root
// with fewer than two children yields nothing.
void MergeBranchTree();
// The same, stopping with the error it would raise as a value; appends nothing then.
StageResult TryMergeBranchTree();

// Rewrites a merge list (node texts and ORB) into instruction lines, folding an ORB whose
// second branch is one load into that load's OR form; replaces list by the lines and appends
// them to IntermediateCode.
void FinishBranchCode(std::vector<std::string>& list);

}  // namespace vornlet
