// The exact check and what follows it, alone, on the rungs of a mixed sheet: each rung's
// network is read untimed just before, as in a compile; timed is what a compile does with it
// once read: its meaning, its sound translation, the check of those statements against the
// meaning and the check of its operands. The clock is read twice a rung (some 50 ns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "compiler/OperandCheck.h"
#include "compiler/RungCheck.h"
#include "compiler/RungNetwork.h"
#include "compiler/SoundTranslation.h"

namespace {

using namespace vornlet;
using namespace vornlet::bench;
using Clock = std::chrono::steady_clock;

struct MixedSheet {
    std::vector<std::string> rows;
    std::vector<int> rungStarts;  // the first row of each rung, then the row count
};

// Whole mixed rungs until the sheet has at least that many lines.
MixedSheet MakeMixedRungs(int lines) {
    MixedSheet sheet;
    for (int n = 0; static_cast<int>(sheet.rows.size()) < lines; ++n) {
        sheet.rungStarts.push_back(static_cast<int>(sheet.rows.size()));
        AddRung(Mixed, n, sheet.rows);
    }
    sheet.rungStarts.push_back(static_cast<int>(sheet.rows.size()));
    return sheet;
}

struct Round {
    double seconds = 0;
    int same = 0;
};

Round CheckEveryRung(const MixedSheet& sheet, RungMeaning& meaning) {
    Round round;
    OperandCheck operands;
    for (size_t k = 0; k + 1 < sheet.rungStarts.size(); ++k) {
        const int first = sheet.rungStarts[k];
        const int end = sheet.rungStarts[k + 1];
        const std::span<const std::string> rows(sheet.rows.begin() + first,
                                                sheet.rows.begin() + end);
        const RungNetwork network = AnalyseRungNetwork(rows, first);
        const auto start = Clock::now();
        meaning.Read(network);
        const RungStatements written = WriteRungStatements(network);
        if (!written.fault && meaning.Check(written.lines) == CheckVerdict::Same) {
            ++round.same;
            operands.CheckRung(network, first + 1, end);
        }
        round.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    return round;
}

void BM_CheckStage(benchmark::State& state) {
    const MixedSheet sheet = MakeMixedRungs(static_cast<int>(state.range(0)));
    RungMeaning meaning;
    Round best{1e9, 0};
    // The best round: other work on the machine only ever adds time.
    for (auto _ : state) {
        const Round round = CheckEveryRung(sheet, meaning);
        if (round.seconds < best.seconds)
            best = round;
    }
    const auto rungs = static_cast<double>(sheet.rungStarts.size() - 1);
    state.counters["rungs"] = rungs;
    state.counters["same"] = best.same;
    state.counters["stage_ms"] = best.seconds * 1e3;
    state.counters["us_per_rung"] = best.seconds / rungs * 1e6;
}

BENCHMARK(BM_CheckStage)->ArgName("lines")->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
