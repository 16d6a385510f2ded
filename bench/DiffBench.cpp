// vornletc diff's work on two mixed sheets of about 60,000 lines, empty lines after each rung
// (which keep the program within the controller's 65,535 statements), that differ in five
// rungs: both sheets read and compiled, then every output compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "exchange/BehaviourDiff.h"
#include "sheet/LadderSheet.h"

namespace {

using namespace vornlet;
using namespace vornlet::bench;

constexpr int kChangedRungs = 5;
// Empty lines after each rung: a mixed rung is about 2.25 lines and 6.25 statements.
constexpr int kSpacing = 4;

// The mixed sheet of that many rungs, where every rung of number n in changed takes the shape
// of rung n + 1 instead, on its own devices.
std::vector<std::string> SheetWith(int rungs, const std::vector<int>& changed) {
    std::vector<std::string> sheet;
    for (int n = 0; n < rungs; ++n) {
        const bool swap = std::find(changed.begin(), changed.end(), n) != changed.end();
        AddRung(static_cast<Shape>((swap ? n + 1 : n) % kShapeCount), n, sheet);
        sheet.insert(sheet.end(), kSpacing, Row({}, {}, 0));
    }
    return sheet;
}

int RungsOfLines(int lines) {
    std::vector<std::string> sheet;
    int n = 0;
    for (; static_cast<int>(sheet.size()) < lines; ++n) {
        AddRung(Mixed, n, sheet);
        sheet.insert(sheet.end(), kSpacing, Row({}, {}, 0));
    }
    return n;
}

void BM_DiffFiveRungs(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int rungs = RungsOfLines(lines);
    // Y devices repeat every 64 rungs, and the last rung that drives one decides it: rungs
    // among the last 64 are changed, so that every change shows.
    std::vector<int> changed;
    for (int k = 0; k < kChangedRungs; ++k)
        changed.push_back(rungs - 60 + k * 11);
    const std::vector<std::string> before = SheetWith(rungs, {});
    const std::vector<std::string> after = SheetWith(rungs, changed);
    size_t differing = 0;
    size_t statements = 0;
    for (auto _ : state) {
        const auto table = std::make_shared<ConditionTable>();
        LoadSheet(before);
        const ProgramBehaviour was = ReadProgramBehaviour(table);
        LoadSheet(after);
        const ProgramBehaviour now = ReadProgramBehaviour(table);
        const std::vector<OutputChange> changes = CompareBehaviour(was, now, {});
        differing = 0;
        statements = now.program.code.size();
        for (const OutputChange& c : changes)
            differing += c.same == proof::Verdict::Fails ? 1 : 0;
        benchmark::DoNotOptimize(changes.data());
    }
    state.counters["lines"] = static_cast<double>(LineCount);
    state.counters["differing"] = static_cast<double>(differing);
    state.counters["statements"] = static_cast<double>(statements);
}
BENCHMARK(BM_DiffFiveRungs)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
