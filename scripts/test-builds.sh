#!/usr/bin/env bash
# Builds the tree the two other ways users build it and runs the tests in each: a plain
# optimised Release build with gcc (benchmarks built so that they keep compiling, not run),
# and a build with clang; exits non-zero on any failure. scripts/test.sh runs first.
#   VORNLET_CLANG_GUI_TESTS=0 leaves the GUI tests out of the clang run (they still build).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

run_tests() {
    local build=$1
    shift
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNLET_SANITIZE=OFF \
    -DVORNLET_BENCH=ON -DVORNLET_FUZZ=OFF >/dev/null
cmake --build build/release
run_tests build/release

CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNLET_SANITIZE=OFF -DVORNLET_BENCH=OFF -DVORNLET_FUZZ=OFF >/dev/null
cmake --build build/clang
if [ "${VORNLET_CLANG_GUI_TESTS:-1}" = 0 ]; then
    run_tests build/clang -LE gui
else
    run_tests build/clang
fi
