// The network reading of a compile on its own: every rung of a generated sheet, its rows
// parsed beforehand, read by one RungNetworkReader as the compile reads them. The counter
// s_per_rung is the time of one Read (mixed shapes: shape 8).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/codec/CellCodec.h"
#include "core/compiler/RungNetwork.h"
#include "core/sheet/LadderSheet.h"

namespace vornlet {
namespace {

using namespace bench;

struct ParsedRung {
    std::vector<std::string> text;
    std::vector<CellRow> rows;
};

std::vector<ParsedRung> ParsedRungs(Shape shape, int rungs) {
    std::vector<ParsedRung> parsed(static_cast<size_t>(rungs));
    for (int n = 0; n < rungs; ++n) {
        ParsedRung& rung = parsed[static_cast<size_t>(n)];
        AddRung(shape, n, rung.text);
        for (const std::string& row : rung.text)
            rung.rows.emplace_back(row, static_cast<size_t>(ColumnCount));
    }
    return parsed;
}

void BM_ReadRungNetwork(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    // Few enough that their cells stay in the cache, as a rung's just parsed cells do.
    const int rungs = 64;
    const std::vector<ParsedRung> parsed = ParsedRungs(shape, rungs);
    RungNetworkReader reader;
    int firstRow = 0;
    for (auto _ : state) {
        for (const ParsedRung& rung : parsed) {
            const auto& network = reader.Read(rung.rows, firstRow);
            benchmark::DoNotOptimize(&network);
        }
    }
    state.counters["s_per_rung"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rungs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ReadRungNetwork)
    ->ArgName("shape")
    ->DenseRange(0, kShapeCount)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornlet
