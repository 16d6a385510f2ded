#!/usr/bin/env bash
# Sets up the machine, builds the optimised benchmarks and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNLET_TESTS=OFF \
    -DVORNLET_GUI=OFF >/dev/null
cmake --build build/bench
for b in build/bench/bench/vornlet_bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
