// The compiler's state and its start-up.
#include "compiler/CompilerState.h"

#include "compiler/BranchTree.h"
#include "compiler/ListingGrid.h"

namespace vornlet {

std::vector<std::string> RungRanges;
std::vector<std::string> BlockRanges;
std::vector<std::string> WorkRows;
std::vector<std::string> IntermediateCode;

int ListingRowCount() {
    return StatementGrid().ListingRowCount();
}

void StartCompilerModule() {
    RungRanges.clear();
    BlockRanges.clear();
    WorkRows.clear();
    IntermediateCode.clear();
    BranchTree.Clear("qoj");
    StatementGrid() = ListingGrid();
}

}  // namespace vornlet
