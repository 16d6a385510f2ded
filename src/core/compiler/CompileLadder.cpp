// The compiler's shared state, its start-up, and the compile command that runs the stages.
#include "compiler/Compiler.h"

#include "compiler/BranchTree.h"
#include "compiler/CheckedCompile.h"
#include "compiler/CompileError.h"
#include "compiler/ListingGeneration.h"
#include "compiler/ListingGrid.h"
#include "compiler/RungSegmentation.h"
#include "compiler/RungTranslation.h"

namespace vornlet {

std::vector<std::string> RungRanges;
std::vector<std::string> BlockRanges;
std::vector<std::string> WorkRows;
std::vector<std::string> IntermediateCode;
int ListingRowCount = 1;

void StartCompilerModule() {
    RungRanges.clear();
    BlockRanges.clear();
    WorkRows.clear();
    IntermediateCode.clear();
    ListingRowCount = 1;
    BranchTree.Clear("qoj");
    StatementGrid() = ListingGrid();
    SetLastCompileSummary({});
}

// Rung by rung, every rung checked against its diagram; the grid is written only once the
// whole listing stands.
void CompileLadder() {
    CompileSummary summary;
    const std::vector<std::string> listing = CompileListing(&summary);
    WithinMemory([&listing] { WriteListingGrid(listing); });
    SetLastCompileSummary(summary);
}

}  // namespace vornlet
