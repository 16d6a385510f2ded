// One scan of a 60,000-statement program beside a bare loop that reads one word and takes one
// dependent boolean step per statement, timed in turn within one run: the counter
// scan_ratio is the scan's time per statement over the loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/plc/PlcRuntime.h"

namespace vornlet {
namespace {

constexpr int kStatements = 60000;

std::string Three(int n) {
    std::string digits = std::to_string(n % 256);
    return std::string(3 - digits.size(), '0') + digits;
}

// Rungs of contacts, branches, an output stack and coils, with a compare and a function box
// now and then: END closes statement number kStatements - 1.
std::vector<std::string> SixtyThousandStatements() {
    std::vector<std::string> lines;
    for (int r = 0; static_cast<int>(lines.size()) < kStatements - 12; ++r) {
        lines.push_back("LD X" + Three(r));
        lines.push_back("ANI M" + Three(r + 1));
        lines.push_back("LD Y" + Three(r + 2));
        lines.push_back("OR M" + Three(r + 3));
        lines.push_back("ANB");
        lines.push_back("MPS");
        lines.push_back("AND X" + Three(r + 4));
        lines.push_back("OUT Y" + Three(r));
        lines.push_back("MPP");
        if (r % 4 == 0) {
            lines.push_back("AND>= D" + Three(r) + " K5");
            lines.push_back("ADD D" + Three(r) + " K1 D" + Three(r + 1));
        } else {
            lines.push_back("ANDP X" + Three(r + 5));
            lines.push_back("OUT M" + Three(r));
        }
    }
    while (static_cast<int>(lines.size()) < kStatements - 1)
        lines.push_back(lines.size() % 2 ? "OUT M255" : "LD X255");
    if (lines.back().starts_with("LD"))
        lines.back() = "LD X254";
    lines.push_back("END");
    return lines;
}

struct Fixture {
    PlcRuntime runtime{LoadProgram(SixtyThousandStatements())};
    std::vector<uint16_t> words = std::vector<uint16_t>(kStatements, 0x5a5a);

    Fixture() {
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
        for (int n = 0; n < 256; n += 3)
            runtime.SetInput(n, true);
    }

    uint32_t BareLoop() const {
        uint32_t acc = 0;
        for (const uint16_t w : words)
            acc = (acc ^ w) & 1;
        return acc;
    }
};

void BM_PlcScan(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.runtime.Scan());
    state.counters["ns_per_statement"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStatements,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlcScan)->Unit(benchmark::kMicrosecond);

void BM_BareLoop(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.BareLoop());
    state.counters["ns_per_statement"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStatements,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

// Both in turn in every iteration, so that they share the machine's state.
void BM_ScanVsBareLoop(benchmark::State& state) {
    Fixture f;
    using Clock = std::chrono::steady_clock;
    Clock::duration scan{};
    Clock::duration bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(f.runtime.Scan());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(f.BareLoop());
        const auto t2 = Clock::now();
        scan += t1 - t0;
        bare += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * kStatements;
    state.counters["scan_ns_per_statement"] =
        std::chrono::duration<double, std::nano>(scan).count() / n;
    state.counters["bare_ns_per_statement"] =
        std::chrono::duration<double, std::nano>(bare).count() / n;
    state.counters["scan_ratio"] =
        std::chrono::duration<double>(scan).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_ScanVsBareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vornlet
