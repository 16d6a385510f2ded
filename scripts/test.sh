#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNLET_SANITIZE=ON \
    -DVORNLET_BENCH=OFF >/dev/null
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600
