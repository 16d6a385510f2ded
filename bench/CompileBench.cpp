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

#include "compiler/Compiler.h"
#include "compiler/ListingGeneration.h"
#include "compiler/RungSegmentation.h"
#include "compiler/RungTranslation.h"
#include "sheet/LadderSheet.h"
#include "sheet/SplitText.h"

namespace vornlet {
namespace {

// The first four the pipeline translates right; the next four it gets wrong or fails on, and
// the check rewrites them.
enum Shape {
    OneRow,
    OutputStack,
    ParallelAtRail,
    ParallelInMiddle,
    SideBySide,
    NestedInBranch,
    PaddedLeft,
    InvInBranch,
    Mixed
};
constexpr int kShapeCount = 8;

std::string Contact(const std::string& device, bool link = false) {
    return std::string("4@") + (link ? "3" : "0") + "&0@" + device + "&0&0&0@0";
}
std::string Coil(const std::string& device) {
    return "8@0&0@" + device + "&0&0&0@0";
}
const std::string kWire = "1@0&0@0&0&0&0@0";
const std::string kEmpty = "0@0&0@0&0&0&0@0";
const std::string kLinkOnly = "0@3&0@0&0&0&0@0";

// cells: from column 0; the last cell given lands in column 11 when fill is set, the gap
// being filled with wires (fill 1) or empty cells (fill 0).
std::string Row(std::vector<std::string> head, std::vector<std::string> tail, int fill) {
    std::vector<std::string> cells = std::move(head);
    while (cells.size() + tail.size() < 12)
        cells.push_back(fill == 1 ? kWire : kEmpty);
    cells.insert(cells.end(), tail.begin(), tail.end());
    return JoinText(cells, ';');
}

void AddRung(Shape shape, int n, std::vector<std::string>& sheet) {
    const auto x = [n](int i) { return "X" + std::to_string(n * 8 + i); };
    const auto y = [n](int i) { return "Y" + std::to_string(n * 4 + i); };
    switch (shape) {
        case OneRow:
            sheet.push_back(Row({Contact(x(0)), "5@0&0@" + x(1) + "&0&0&0@0"}, {Coil(y(0))}, 1));
            break;
        case OutputStack:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({}, {kLinkOnly, kWire, kWire, Coil(y(1))}, 0));
            sheet.push_back(Row({}, {kLinkOnly, Contact(x(2)), kWire, Coil(y(2))}, 0));
            break;
        case ParallelAtRail:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2), true)}, {}, 0));
            sheet.push_back(Row({Contact(x(3), true)}, {}, 0));
            break;
        case ParallelInMiddle:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({kLinkOnly, Contact(x(3)), Contact(x(4), true)}, {}, 0));
            break;
        case SideBySide:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2), true), Contact(x(3), true)}, {}, 0));
            break;
        case NestedInBranch:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(3)), Contact(x(4)), "1@3&0@0&0&0&0@0"}, {}, 0));
            sheet.push_back(Row({kLinkOnly, Contact(x(5), true)}, {}, 0));
            break;
        case PaddedLeft:
            sheet.push_back(Row({Contact(x(0)), Contact(x(1)), Contact(x(2))}, {Coil(y(0))}, 1));
            sheet.push_back(Row({kWire, kWire, Contact(x(3), true)}, {}, 0));
            break;
        case InvInBranch:
            sheet.push_back(
                Row({Contact(x(0)), Contact(x(1)), "2@0&0@0&0&0&0@0"}, {Coil(y(0))}, 1));
            sheet.push_back(Row({Contact(x(2)), kWire, "1@3&0@0&0&0&0@0"}, {}, 0));
            break;
        case Mixed:
            AddRung(static_cast<Shape>(n % kShapeCount), n, sheet);
            break;
    }
}

std::vector<std::string> MakeSheet(Shape shape, int rungs) {
    std::vector<std::string> sheet;
    for (int n = 0; n < rungs; ++n)
        AddRung(shape, n, sheet);
    return sheet;
}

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
    WriteListingGrid(listing);
}

void MeasureCompile(benchmark::State& state, void (*compile)()) {
    const auto shape = static_cast<Shape>(state.range(0));
    const int rungs = static_cast<int>(state.range(1));
    StartSheetModule();
    StartCompilerModule();
    LadderSheet = MakeSheet(shape, rungs);
    LineCount = static_cast<int>(LadderSheet.size());
    const double split = SplitSeconds(LadderSheet);
    double compiled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        compile();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        compiled += took.count();
    }
    state.counters["lines"] = LineCount;
    state.counters["statements"] = ListingRowCount - 1;
    state.counters["split_ms"] = split * 1e3;
    state.counters["split_ratio"] = compiled / static_cast<double>(state.iterations()) / split;
    state.counters["us_per_rung"] =
        compiled / static_cast<double>(state.iterations()) / rungs * 1e6;
}

void BM_CompileLadder(benchmark::State& state) {
    MeasureCompile(state, CompileLadder);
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
    LadderSheet = MakeSheet(Mixed, rungs);
    LineCount = static_cast<int>(LadderSheet.size());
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
    state.counters["statements"] = ListingRowCount - 1;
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
// of the first line; devices: 0 every contact its own, else that many shared round-robin.
std::vector<std::string> LinkedMesh(int lines, int columns, int devices) {
    std::vector<std::string> sheet;
    for (int r = 0; r < lines; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 11; ++c) {
            const int n = r * 11 + c;
            const std::string device =
                devices == 0 ? "M" + std::to_string(n) : "X" + std::to_string(n % devices);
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
    LadderSheet = LinkedMesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                             static_cast<int>(state.range(2)));
    LineCount = static_cast<int>(LadderSheet.size());
    for (auto _ : state)
        CompileLadder();
    state.counters["statements"] = ListingRowCount - 1;
}

BENCHMARK(BM_LinkedMesh)
    ->ArgNames({"lines", "columns", "devices"})
    ->Args({100, 11, 0})
    ->Args({2000, 11, 0})
    ->Args({100, 5, 0})
    ->Args({2000, 5, 0})
    ->Args({2000, 11, 8})
    ->Args({2000, 11, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornlet
