#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, then builds the fuzz harnesses with clang and replays their inputs;
# exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNLET_SANITIZE=ON \
    -DVORNLET_BENCH=OFF >/dev/null
cmake --build build/test
# The published PLCopen schema, kept beside the checkout (never in it), for the exchange tests.
if [ -z "${VORNLET_TC6_XSD:-}" ] && [ -f ../shared/standards/tc6_xml_v201.xsd ]; then
    export VORNLET_TC6_XSD="$PWD/../shared/standards/tc6_xml_v201.xsd"
fi
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600
scripts/fuzz.sh
