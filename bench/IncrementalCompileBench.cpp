// The compile after a one-cell edit of a 60,000-line mixed sheet, which takes every other rung
// from the compile before, beside the compile of the whole sheet in the same run: full_ms
// keeps nothing (as a compiler run once does), first_ms keeps every rung for the next compile
// (the first compile of a sheet, fresh memory included), and the loop times the incremental
// compile; ratio = incremental / full. BM_IncrementalCompileLadder is the compile button,
// BM_IncrementalCheckLadder the check of every rung that the editor runs after an edit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/compiler/CheckedCompile.h"
#include "core/compiler/CompiledRungs.h"
#include "core/compiler/Compiler.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {
namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// The sheet lists far more statements than the controller holds; the compile is timed all the
// same.
const ListingLimitLifted kBeyondTheController;

constexpr int kLines = 60000;
constexpr int kRounds = 5;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Compile>
void MeasureIncremental(benchmark::State& state, const Compile& compile) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeMixedSheetOfLines(kLines));
    // The edited cell: the first contact of a one-line rung in the middle of the sheet.
    const int row = LineCount / 2 - (LineCount / 2) % 18;  // the shapes repeat every 18 lines

    double full = 1e9;
    double first = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        {
            CompiledRungs none;
            none.Keep(false);
            const auto start = Clock::now();
            compile(none);
            full = std::min(full, Seconds(start));
        }
        CompiledRungs fresh;
        const auto start = Clock::now();
        compile(fresh);
        first = std::min(first, Seconds(start));
    }

    CompiledRungs kept;
    compile(kept);
    double total = 0;
    double best = 1e9;
    int edit = 0;
    for (auto _ : state) {
        // A contact on a marker, which no other rung of the sheet reads: the rung is one no
        // compile has seen, and the only one compiled.
        SetCell(0, row, Contact(Device('M', edit++)));
        const auto start = Clock::now();
        compile(kept);
        const double took = Seconds(start);
        total += took;
        best = std::min(best, took);
    }
    const double incremental = total / static_cast<double>(state.iterations());
    state.counters["lines"] = LineCount;
    state.counters["full_ms"] = full * 1e3;
    state.counters["first_ms"] = first * 1e3;
    state.counters["incremental_ms"] = incremental * 1e3;
    state.counters["incremental_best_ms"] = best * 1e3;
    state.counters["ratio"] = incremental / full;
    state.counters["reused"] = kept.LastCounts().reused;
    state.counters["compiled"] = kept.LastCounts().compiled;
}

void BM_IncrementalCompileLadder(benchmark::State& state) {
    MeasureIncremental(state, [](CompiledRungs& rungs) { CompileLadderWith(rungs); });
}

void BM_IncrementalCheckLadder(benchmark::State& state) {
    MeasureIncremental(state, [](CompiledRungs& rungs) { CheckLadderWith(rungs); });
}

BENCHMARK(BM_IncrementalCompileLadder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IncrementalCheckLadder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace vornlet
