// The exact check and what follows it, alone, on the rungs of a mixed sheet, as a compile runs
// it: untimed, the pipeline's fragment of each rung (once, before the rounds) and its network,
// read just before its stage; timed, the rung's meaning, the check of the pipeline's fragment,
// and where that fragment is not the diagram's, the sound translation and its check; then the
// check of the operands. Half the shapes of the sheet the pipeline gets wrong, so half the
// rungs take both checks, as in a compile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/base/Errors.h"
#include "core/compiler/CompilerState.h"
#include "core/compiler/ListingGeneration.h"
#include "core/compiler/OperandCheck.h"
#include "core/compiler/RungCheck.h"
#include "core/compiler/RungGrid.h"
#include "core/compiler/RungNetwork.h"
#include "core/compiler/RungSegmentation.h"
#include "core/compiler/RungTranslation.h"
#include "core/compiler/SoundTranslation.h"
#include "core/sheet/LadderSheet.h"

namespace {

using namespace vornlet;
using namespace vornlet::bench;
using Clock = std::chrono::steady_clock;

struct Rung {
    RungGrid grid;
    std::optional<std::vector<std::string>> fragment;  // the pipeline's, resolved
    int firstLine = 0;
    int lastLine = 0;
};

// The rungs of the sheet in LadderSheet with their pipeline fragments, as a compile makes them.
std::vector<Rung> ReadRungs() {
    IntermediateCode.clear();
    SegmentRungs();
    std::vector<Rung> rungs;
    size_t codeLinesBefore = 0;
    const int count = static_cast<int>(RungRanges.size());
    for (int k = 0; k < count; ++k) {
        const IndexRange range = RungRowRanges[static_cast<size_t>(k)];
        Rung rung{ReadRungGrid(range), std::nullopt, range.first + 1, range.last + 1};
        const size_t start = IntermediateCode.size();
        try {
            if (!TryTranslateRung(k, rung.grid)) {
                std::vector<std::string> lines;
                codeLinesBefore += ResolveRungMarkers(std::span(IntermediateCode).subspan(start),
                                                      k + 1 < count, codeLinesBefore, lines);
                rung.fragment = std::move(lines);
            }
        } catch (const VornletError&) {
        }
        rungs.push_back(std::move(rung));
    }
    return rungs;
}

enum class Outcome { Kept, Rewritten, Refused };

// The stage on one rung's network, as CompileRung runs it.
Outcome CheckRung(const Rung& rung, const RungNetwork& network, RungMeaning& meaning,
                  OperandCheck& operands) {
    meaning.Read(network);
    Outcome outcome = Outcome::Kept;
    if (!rung.fragment || meaning.Check(*rung.fragment) != CheckVerdict::Same) {
        if (!meaning.Known())
            return Outcome::Refused;
        const RungStatements written = WriteRungStatements(network);
        if (written.fault || meaning.Check(written.lines) != CheckVerdict::Same)
            return Outcome::Refused;
        outcome = Outcome::Rewritten;
    }
    operands.CheckRung(network, rung.firstLine, rung.lastLine);
    return outcome;
}

struct Round {
    double seconds = 0;
    std::array<int, 3> outcomes{};
};

// Each rung's stage is timed kRepeats times on the network just read, and its best time
// counts: a rung takes a microsecond or two, so other work on the machine lands on some of
// the repeats only. Each repeat has its own operand check, which sees every rung once. The
// clock is read twice a repeat (some 20 to 70 ns on the machines we measure on).
constexpr int kRepeats = 5;

Round CheckEveryRung(const std::vector<Rung>& rungs, RungNetworkReader& reader,
                     RungMeaning& meaning) {
    Round round;
    std::array<OperandCheck, kRepeats> operands;
    for (const Rung& rung : rungs) {
        const RungNetwork& network = reader.Read(rung.grid.rows, rung.grid.firstRow);
        double best = 1e9;
        Outcome outcome = Outcome::Refused;
        for (auto& check : operands) {
            const auto start = Clock::now();
            outcome = CheckRung(rung, network, meaning, check);
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        round.seconds += best;
        ++round.outcomes[static_cast<size_t>(outcome)];
    }
    return round;
}

void BM_CheckStage(benchmark::State& state) {
    StartSheetModule();
    StartCompilerModule();
    LoadSheet(MakeMixedSheetOfLines(static_cast<int>(state.range(0))));
    const std::vector<Rung> rungs = ReadRungs();
    RungNetworkReader reader;
    RungMeaning meaning;
    Round best{1e9, {}};
    // The best round: other work on the machine only ever adds time.
    for (auto _ : state) {
        const Round round = CheckEveryRung(rungs, reader, meaning);
        if (round.seconds < best.seconds)
            best = round;
    }
    const auto count = static_cast<double>(rungs.size());
    state.counters["rungs"] = count;
    state.counters["kept"] = best.outcomes[0];
    state.counters["rewritten"] = best.outcomes[1];
    state.counters["stage_ms"] = best.seconds * 1e3;
    state.counters["us_per_rung"] = best.seconds / count * 1e6;
}

BENCHMARK(BM_CheckStage)->ArgName("lines")->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
