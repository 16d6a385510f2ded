#!/usr/bin/env bash
# Fails when folders of the libraries include each other in a cycle. Each quoted include is
# resolved as its library's include path finds it: a gui file looks in gui, net and core, a
# net file in net and core, a core file in core.
set -u
src=${1:?usage: check_folder_cycles.sh SRC_DIR}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for library in core net gui; do
    case $library in
        core) path="core" ;;
        net) path="net core" ;;
        gui) path="gui net core" ;;
    esac
    while IFS= read -r file; do
        from="$library/$(dirname "${file#"$src/$library/"}")"
        while IFS= read -r header; do
            for root in $path; do
                if [ -e "$src/$root/$header" ]; then
                    to="$root/$(dirname "$header")"
                    [ "$from" != "$to" ] && echo "$from $to" >>"$edges"
                    break
                fi
            done
        done < <(sed -nE 's/^\s*#\s*include\s*"([^"]+)".*/\1/p' "$file")
    done < <(find "$src/$library" -name '*.cpp' -o -name '*.h')
done
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.err"; then
    echo "folders include each other in a cycle:"
    grep -v 'input contains a loop' "$edges.err" | sed 's/^tsort: /  /'
    rm -f "$edges.err"
    exit 1
fi
rm -f "$edges.err"
echo "no include cycle between folders"
