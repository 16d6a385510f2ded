// The translation pipeline alone on the rungs of a 60,000-line mixed sheet, as the checked
// compile runs it for a rung: the rung's translation into IntermediateCode with its work budget,
// then the resolution of its markers into the rung's fragment. Each rung's grid is read untimed
// just before, as in a compile; the clock is read twice a rung (some 50 ns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/compiler/Compiler.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/RungGrid.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"
#include "core/sheet/LadderSheet.h"

namespace {

using namespace vornlet;
using namespace vornlet::bench;
using Clock = std::chrono::steady_clock;

struct Round {
    double seconds = 0;
    size_t fragmentLines = 0;
    int stops = 0;
};

Round TranslateEveryRung(RungGrid& grid) {
    Round round;
    RungTranslationState state;
    IntermediateCode.clear();
    size_t codeLinesBefore = 0;
    const int rungs = static_cast<int>(RungRanges.size());
    for (int k = 0; k < rungs; ++k) {
        ReadRungGrid(RungRowRanges[static_cast<size_t>(k)], grid);
        const auto start = Clock::now();
        const size_t begin = IntermediateCode.size();
        WorkBudget budget = RungWorkBudget(grid.RowCount());
        std::vector<std::string> lines;
        try {
            if (TryTranslateRung(k, grid, &budget, &state)) {
                ++round.stops;
            } else {
                codeLinesBefore += ResolveRungMarkers(std::span(IntermediateCode).subspan(begin),
                                                      k + 1 < rungs, codeLinesBefore, lines);
            }
        } catch (const std::exception&) {
            ++round.stops;
        }
        round.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        round.fragmentLines += lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    const auto start = Clock::now();
    state.lists.Write();
    round.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    return round;
}

void BM_PipelineStage(benchmark::State& state) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeMixedSheetOfLines(static_cast<int>(state.range(0))));
    SegmentRungs();
    RungGrid grid;
    Round best{1e9, 0, 0};
    for (auto _ : state) {
        const Round round = TranslateEveryRung(grid);
        if (round.seconds < best.seconds)
            best = round;
    }
    state.counters["pipeline_ms"] = best.seconds * 1e3;
    state.counters["rungs"] = static_cast<double>(RungRanges.size());
    state.counters["fragment_lines"] = static_cast<double>(best.fragmentLines);
    state.counters["stops"] = best.stops;
}

}  // namespace

BENCHMARK(BM_PipelineStage)
    ->ArgName("lines")
    ->Arg(60000)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
