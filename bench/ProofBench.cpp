// verify on a machine-sized program: 200 rungs over 40 inputs, with self-holding motors in
// interlocked pairs, timers and counters; the counters report the verdict, the scans the search
// went back and the decision-diagram nodes at the end (a node is 20 bytes).
#include <benchmark/benchmark.h>

#include <bdd.h>

#include <string>
#include <vector>

#include "core/plc/PlcProgram.h"
#include "core/proof/Verification.h"

namespace vornlet::proof {
namespace {

std::string Three(int n) {
    const std::string digits = std::to_string(n);
    return std::string(3 - digits.size(), '0') + digits;
}

// Rung 4k and 4k+1 drive a motor pair, forward Y(2k) and reverse Y(2k+1), each started by
// an input, held by itself, stopped by another input and locked out by the other; rung 4k+2
// times the forward run; rung 4k+3 counts the reverse starts and raises an alarm relay.
std::vector<std::string> MachineProgram() {
    std::vector<std::string> lines;
    for (int k = 0; k < 50; ++k) {
        const std::string fwd = "Y" + Three(2 * k);
        const std::string rev = "Y" + Three(2 * k + 1);
        const std::string start = "X" + Three((2 * k) % 40);
        const std::string back = "X" + Three((2 * k + 1) % 40);
        const std::string stop = "X" + Three((2 * k + 7) % 40);
        lines.insert(lines.end(), {"LD " + start, "OR " + fwd, "ANI " + stop, "ANI " + rev,
                                   "ANI " + back, "OUT " + fwd});
        lines.insert(lines.end(), {"LD " + back, "OR " + rev, "ANI " + stop, "ANI " + fwd,
                                   "ANI " + start, "OUT " + rev});
        lines.insert(lines.end(), {"LD " + fwd, "OUT T" + Three(k) + " K" + std::to_string(20 + k),
                                   "LD T" + Three(k), "OUT M" + Three(k)});
        lines.insert(lines.end(), {"LDP " + rev, "OUT C" + Three(k) + " K5", "LD C" + Three(k),
                                   "SET M" + Three(100 + k), "LD " + stop, "RST C" + Three(k)});
    }
    lines.push_back("END");
    return lines;
}

void BM_VerifyInterlocks(benchmark::State& state) {
    const PlcProgram program = LoadProgram(MachineProgram());
    std::string text;
    for (int k = 0; k < 50; k += 7)
        text += std::string(text.empty() ? "" : " & ") + "!(Y" + Three(2 * k) + " & Y" +
                Three(2 * k + 1) + ")";
    const Invariant invariant = Invariant::Parse(text);
    VerifyResult result;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = VerifyInvariant(program, invariant));
    state.counters["holds"] = result.verdict == Verdict::Holds ? 1 : 0;
    state.counters["nodes"] = bdd_getnodenum();
    state.counters["table_MB"] = bdd_getallocnum() * 20.0 / 1e6;
}
BENCHMARK(BM_VerifyInterlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

// An invariant that breaks only once a counter has reached its set value.
void BM_VerifyCounterAlarm(benchmark::State& state) {
    const PlcProgram program = LoadProgram(MachineProgram());
    const Invariant invariant = Invariant::Parse("!M100");
    VerifyResult result;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = VerifyInvariant(program, invariant));
    state.counters["fails"] = result.verdict == Verdict::Fails ? 1 : 0;
    state.counters["scans"] = result.counterexample.scans;
}
BENCHMARK(BM_VerifyCounterAlarm)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vornlet::proof
