#!/usr/bin/env bash
# Fails when folders include each other in a cycle. Every include names its library
# ("core/sheet/LadderSheet.h"), so a header's folder is its path without the file name.
set -u
src=${1:?usage: check_folder_cycles.sh SRC_DIR}
edges=$(mktemp)
trap 'rm -f "$edges" "$edges.err"' EXIT
while IFS= read -r file; do
    from=$(dirname "${file#"$src/"}")
    while IFS= read -r header; do
        [ -e "$src/$header" ] || continue
        to=$(dirname "$header")
        [ "$from" != "$to" ] && echo "$from $to" >>"$edges"
    done < <(sed -nE 's/^\s*#\s*include\s*"([^"]+)".*/\1/p' "$file")
done < <(find "$src" -name '*.cpp' -o -name '*.h')
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.err"; then
    echo "folders include each other in a cycle:"
    grep -v 'input contains a loop' "$edges.err" | sed 's/^tsort: /  /'
    exit 1
fi
echo "no include cycle between folders"
