#!/usr/bin/env bash
# Sets up the machine, builds the optimised soft controller and starts it; arguments go to
# vornlet-plc (for example --port 5001 --modbus-port 1502 --scan-ms 100).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNLET_TESTS=OFF \
    -DVORNLET_BENCH=OFF >/dev/null
cmake --build build/release --target vornlet-plc
exec build/release/src/plc/vornlet-plc "$@"
