// vornletc diff's work on two mixed sheets of about 60,000 lines, empty lines after each rung
// (which keep the program within the controller's 65,535 statements), that differ in five
// rungs: both sheets read and compiled, then every output compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchSheets.h"
#include "core/exchange/BehaviourDiff.h"
#include "core/sheet/LadderSheet.h"

namespace {

using namespace vornlet;
using namespace vornlet::bench;

constexpr int kChangedRungs = 5;
// Empty lines after each rung: a mixed rung is about 2.25 lines and 6.25 statements.
constexpr int kSpacing = 4;

// Two rungs that hold state: M n sealed in by X n until X n+1 (X n+2 where changed), and Y n
// on while M n+3 is on and M n rises.
void AddStateRungs(int n, bool changed, std::vector<std::string>& sheet) {
    const auto device = [n](char letter, int i) { return Device(letter, n + i); };
    const std::string stop =
        Contact(device('X', changed ? 2 : 1), false, ElementKind::NormallyClosed);
    sheet.push_back(Row({Contact(device('X', 0)), stop}, {Coil(device('M', 0))}, 1));
    sheet.push_back(Row({Contact(device('M', 0), true)}, {}, 0));
    sheet.push_back(
        Row({Contact(device('M', 0), false, ElementKind::RisingEdge), Contact(device('M', 3))},
            {Coil(device('Y', 0))}, 1));
}

// Rungs of the mixed sheet (withState: pairs of AddStateRungs) up to that many lines, where
// every rung of number n in changed differs: a mixed one takes the shape of rung n + 1, on its
// own devices.
std::vector<std::string> SheetWith(int lines, bool withState, const std::vector<int>& changed,
                                   int* rungs = nullptr) {
    std::vector<std::string> sheet;
    int n = 0;
    for (; static_cast<int>(sheet.size()) < lines; ++n) {
        const bool change = std::find(changed.begin(), changed.end(), n) != changed.end();
        if (withState)
            AddStateRungs(n, change, sheet);
        else
            AddRung(static_cast<Shape>((change ? n + 1 : n) % kShapeCount), n, sheet);
        sheet.insert(sheet.end(), kSpacing, Row({}, {}, 0));
    }
    if (rungs != nullptr)
        *rungs = n;
    return sheet;
}

void BM_DiffFiveRungs(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool withState = state.range(1) != 0;
    int rungs = 0;
    const std::vector<std::string> before = SheetWith(lines, withState, {}, &rungs);
    // Devices repeat every 64 or 256 numbers, and the last rung that drives one decides it:
    // rungs among the last 60 are changed, so that every change shows.
    std::vector<int> changed;
    for (int k = 0; k < kChangedRungs; ++k)
        changed.push_back(rungs - 60 + k * 11);
    const std::vector<std::string> after = SheetWith(lines, withState, changed);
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
BENCHMARK(BM_DiffFiveRungs)
    ->Args({20000, 0})
    ->Args({60000, 0})
    ->Args({20000, 1})
    ->Args({60000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
