#!/usr/bin/env bash
# The document-writer check itself: on a copy of the sources, each planted write outside the
# command layer is reported, and the legitimate calls beside them are not.
set -u
src=${1:?usage: check_document_writers_test.sh SRC_DIR}
here=$(cd "$(dirname "$0")" && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$src" "$copy/src"
status=0
planted=(
    'CursorRow = 3;'
    '++CursorCol;'
    'PendingKind += 1;'
    'LadderSheet.push_back(EmptyRowText());'
    'SetCell(0, 0, std::string(EmptyCellText));'
    'vornlet::PasteCells({}, 0, 0);'
    'Document().WriteRow(0, std::string());'
    'Document().Reset();'
)
for line in "${planted[@]}"; do
    target="$copy/src/gui/app/MainWindowFind.cpp"
    cp "$src/gui/app/MainWindowFind.cpp" "$target"
    printf 'namespace vornlet {\nvoid Planted() {\n    %s\n    Document().MoveCursor({0, 0});\n    StatementGrid().SetCell(0, 0, "x");\n}\n}\n' "$line" >>"$target"
    out=$("$here/check_document_writers.sh" "$copy/src")
    if [ $? -eq 0 ] || [ "$(grep -c . <<<"$out")" -ne 1 ] || ! grep -qF "$line" <<<"$out"; then
        echo "not reported alone: $line"
        echo "$out"
        status=1
    fi
done
[ $status -eq 0 ] && echo "every planted write is reported, and nothing else"
exit $status
