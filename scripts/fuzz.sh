#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, as the README's fuzzing section does, and runs
# each once over its seeds and checked-in corpus; exits non-zero when the build fails or an
# input is a finding. Every folder of fuzz/seeds is one harness, fuzz_<folder>.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNLET_FUZZ=ON -DVORNLET_GUI=OFF -DVORNLET_TESTS=OFF -DVORNLET_BENCH=OFF >/dev/null
harnesses=()
for seeds in fuzz/seeds/*/; do
    harnesses+=("$(basename "$seeds")")
done
cmake --build "$build" --target "${harnesses[@]/#/fuzz_}"

# Given files rather than folders, a fuzzer runs each once and writes nothing.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for harness in "${harnesses[@]}"; do
    inputs=(fuzz/seeds/"$harness"/*)
    if [ -d fuzz/corpus/"$harness" ]; then
        inputs+=(fuzz/corpus/"$harness"/*)
    fi
    log="$scratch/$harness.log"
    if TMPDIR="$scratch" "$build/fuzz/fuzz_$harness" -rss_limit_mb=2048 "${inputs[@]}" \
        >"$log" 2>&1; then
        echo "fuzz_$harness: ${#inputs[@]} inputs replayed"
    else
        cat "$log"
        echo "fuzz_$harness: a finding among its inputs" >&2
        status=1
    fi
done
exit $status
