// The compile's reading of the sheet and writing of its listing, timed apart from the stages
// between them, on the floor benchmark's mixed sheets: BM_ReadRows is the segmentation and
// every rung's rows read into its grid (BM_SegmentRungs and BM_ReadRungGrids each apart);
// BM_WriteListing forms the listing's statements from
// the compiled lines and writes them to the statement grid.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/Listing.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/RungGrid.h"
#include "core/compiler/RungSegmentation.h"
#include "core/sheet/LadderSheet.h"
#include "core/text/SplitText.h"

namespace vornlet {
namespace {

// The largest sheets list far more statements than the controller holds; the compile's time
// is measured all the same.
const ListingLimitLifted kBeyondTheController;
// Every compile here compiles the whole sheet, as vornletc does: no rungs are kept from one
// to the next (IncrementalCompileBench times the compile that keeps them).
const CompiledRungsNotKept kEveryRung;

using namespace bench;

void LoadMixedSheet(int lines) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeMixedSheetOfLines(lines));
}

void BM_ReadRows(benchmark::State& state) {
    LoadMixedSheet(static_cast<int>(state.range(0)));
    size_t cells = 0;
    for (auto _ : state) {
        SegmentRungs();
        RungGrid grid;
        cells = 0;
        for (const IndexRange& rung : RungRowRanges) {
            ReadRungGrid(rung, grid);
            for (const CellRow& row : grid.rows)
                cells += row.Size();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.counters["rungs"] = static_cast<double>(RungRowRanges.size());
    state.counters["cells"] = static_cast<double>(cells);
}

// The two reads apart: the segmentation of the kinds and links the sheet keeps, and every
// rung's kept cells handed to its grid.
void BM_SegmentRungs(benchmark::State& state) {
    LoadMixedSheet(static_cast<int>(state.range(0)));
    for (auto _ : state)
        SegmentRungs();
    state.counters["rungs"] = static_cast<double>(RungRowRanges.size());
}

void BM_ReadRungGrids(benchmark::State& state) {
    LoadMixedSheet(static_cast<int>(state.range(0)));
    SegmentRungs();
    RungGrid grid;
    for (auto _ : state) {
        for (const IndexRange& rung : RungRowRanges)
            ReadRungGrid(rung, grid);
        benchmark::DoNotOptimize(grid.rows.data());
    }
}

void BM_WriteListing(benchmark::State& state) {
    LoadMixedSheet(static_cast<int>(state.range(0)));
    const Listing listing = CompileListing();
    for (auto _ : state)
        WriteListingGrid(listing.statements);
    state.counters["statements"] = static_cast<double>(listing.statements.size());
}

BENCHMARK(BM_ReadRows)->ArgName("lines")->Arg(7500)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentRungs)->ArgName("lines")->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRungGrids)->ArgName("lines")->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteListing)->ArgName("lines")->Arg(7500)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornlet
