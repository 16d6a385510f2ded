#!/usr/bin/env bash
# Checks with clang-format (the repository's .clang-format) the C++ files that the commits of
# a range changed: VORNLET_FORMAT_RANGE, by default HEAD~1..HEAD, the last commit. Only
# changed files are checked, since not every older file is formatted yet. Exits non-zero
# when one of them is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
range=${VORNLET_FORMAT_RANGE:-HEAD~1..HEAD}
base=${range%%..*}
# A clone of one commit has no HEAD~1: nothing to compare with. A range given by name must
# exist.
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "format check: $base is not in this clone; nothing checked" >&2
    [ -z "${VORNLET_FORMAT_RANGE:-}" ] || exit 2
    exit 0
fi
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$range" -- \
    '*.cpp' '*.h' '*.cc' '*.hpp')
present=()
for f in "${files[@]}"; do
    [ -f "$f" ] && present+=("$f")
done
if ((${#present[@]} == 0)); then
    echo "format check: no C++ file changed in $range"
    exit 0
fi
clang-format --dry-run -Werror "${present[@]}"
echo "format check: ${#present[@]} C++ files changed in $range are formatted"
