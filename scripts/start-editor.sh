#!/usr/bin/env bash
# Sets up the machine, builds the optimised editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNLET_TESTS=OFF \
    -DVORNLET_BENCH=OFF >/dev/null
cmake --build build/release
if [ -x build/release/src/app/vornlet ]; then
    exec build/release/src/app/vornlet "$@"
fi
exec build/release/src/cli/vornletc --help
