// Compile time of generated sheets of 100 to 10,000 rungs, beside the time to split the same
// sheet's rows into cells once: the counter split_ratio is compile time / split time.
// BM_CompileLadder is the compile command as the editor runs it, every rung checked;
// BM_TranslationPipeline is the translation stages alone (segmentation, rung translation,
// listing and grid). BM_CheckCost times both and a split on one mixed sheet in one run:
// check_ratio = checked / unchecked. BM_LinkedMesh compiles single rungs of 100 to 2,000 lines
// of linked contacts, the pictures on which the branch stages grew without bound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"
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

double SplitSeconds(const std::vector<std::string>& sheet) {
    std::vector<std::string> cells;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& row : sheet) {
            SplitText(row, ';', cells);
            benchmark::DoNotOptimize(cells.data());
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The pipeline alone, rung by rung, as it stood before the check: its fragments unjudged,
// a rung it fails on left out.
void RunPipeline() {
    IntermediateCode.clear();
    SegmentRungs();
    for (int k = 0; k < static_cast<int>(RungRanges.size()); ++k) {
        try {
            TranslateRung(k);
        } catch (const std::exception&) {
        }
    }
    std::vector<std::string> listing = ResolveMarkers(IntermediateCode, false, 0);
    listing.emplace_back("END");
    WriteListingGrid(std::move(listing));
}

void MeasureCompile(benchmark::State& state, void (*compile)()) {
    const auto shape = static_cast<Shape>(state.range(0));
    const int rungs = static_cast<int>(state.range(1));
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeSheet(shape, rungs));
    const double split = SplitSeconds(LadderSheet);
    double compiled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        compile();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        compiled += took.count();
    }
    state.counters["lines"] = LineCount;
    state.counters["statements"] = ListingRowCount() - 1;
    state.counters["split_ms"] = split * 1e3;
    state.counters["split_ratio"] = compiled / static_cast<double>(state.iterations()) / split;
    state.counters["us_per_rung"] =
        compiled / static_cast<double>(state.iterations()) / rungs * 1e6;
}

void BM_CompileLadder(benchmark::State& state) {
    MeasureCompile(state, [] { CompileLadder(); });
}

void BM_TranslationPipeline(benchmark::State& state) {
    MeasureCompile(state, RunPipeline);
}

void ShapesAndSizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"shape", "rungs"});
    for (int shape : {OneRow, OutputStack, ParallelAtRail, ParallelInMiddle, SideBySide,
                      NestedInBranch, PaddedLeft, InvInBranch, Mixed}) {
        for (int rungs : {100, 1000, 10000})
            bench->Args({shape, rungs});
    }
}

BENCHMARK(BM_CompileLadder)->Apply(ShapesAndSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslationPipeline)->Apply(ShapesAndSizes)->Unit(benchmark::kMillisecond);

template <typename Step>
double BestSeconds(const Step& step) {
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Checked compile (timed by the loop), unchecked compile and one split pass of the same mixed
// sheet, in one run.
void BM_CheckCost(benchmark::State& state) {
    const int rungs = static_cast<int>(state.range(0));
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeSheet(Mixed, rungs));
    const double split = SplitSeconds(LadderSheet);
    const double unchecked = BestSeconds(RunPipeline);
    double checked = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CompileLadder();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        checked += took.count();
    }
    checked /= static_cast<double>(state.iterations());
    state.counters["statements"] = ListingRowCount() - 1;
    state.counters["checked_ms"] = checked * 1e3;
    state.counters["unchecked_ms"] = unchecked * 1e3;
    state.counters["split_ms"] = split * 1e3;
    state.counters["check_ratio"] = checked / unchecked;
    state.counters["split_ratio"] = checked / split;
    state.counters["us_per_rung"] = checked / rungs * 1e6;
}

BENCHMARK(BM_CheckCost)
    ->ArgName("rungs")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Lines of `columns` linked normally open contacts, the rest wires, a coil in the last column
// of the first line; devices: 0 for all 256 markers round-robin, else that many inputs (at
// most 256) shared round-robin. Every device is one the controller has, so the compile goes
// through instead of refusing the rung's operands.
std::vector<std::string> LinkedMesh(int lines, int columns, int devices) {
    std::vector<std::string> sheet;
    for (int r = 0; r < lines; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 11; ++c) {
            const int n = r * 11 + c;
            const std::string device = devices == 0 ? Device('M', n) : Device('X', n % devices);
            cells.push_back(c < columns ? Contact(device, true) : r == 0 ? kWire : kEmpty);
        }
        cells.push_back(r == 0 ? Coil("Y000") : kEmpty);
        sheet.push_back(JoinText(cells, ';'));
    }
    return sheet;
}

void BM_LinkedMesh(benchmark::State& state) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(LinkedMesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2))));
    for (auto _ : state)
        CompileLadder();
    state.counters["statements"] = ListingRowCount() - 1;
}

BENCHMARK(BM_LinkedMesh)
    ->ArgNames({"lines", "columns", "devices"})
    ->Args({100, 11, 0})
    ->Args({2000, 11, 0})
    ->Args({100, 5, 0})
    ->Args({2000, 5, 0})
    ->Args({2000, 11, 8})
    ->Args({2000, 11, 256})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornlet
