#!/usr/bin/env bash
# Fails when a file of a lower layer includes a header of a higher one: core (no Qt) below net
# (Qt Core and Network) and paint (Qt Gui), both below gui (Qt Widgets). Every include names its
# library ("core/sheet/LadderSheet.h"), so the library of a header is its first folder. Program
# entries may include anything.
set -u
src=${1:?usage: check_layers.sh SRC_DIR}
status=0
report() {
    echo "$1"
    status=1
}
# Includes of a library's files that reach one of the given libraries.
reaching() {
    local library=$1
    shift
    local pattern
    pattern=$(printf '%s|' "$@")
    grep -rnE "^\s*#\s*include\s*\"(${pattern%|})/" "$src/$library"
}
widgets='^\s*#\s*include\s*<(QtWidgets/|QWidget|QApplication|QMainWindow|QDialog)'
while IFS= read -r hit; do report "core includes Qt: $hit"; done \
    < <(grep -rnE '^\s*#\s*include\s*<Q[A-Za-z]*(/|>)' "$src/core")
while IFS= read -r hit; do report "core includes a Qt-layer header: $hit"; done \
    < <(reaching core net paint gui cli)
while IFS= read -r hit; do report "net includes widgets: $hit"; done \
    < <(grep -rnE "$widgets" "$src/net")
while IFS= read -r hit; do report "net includes a GUI or paint header: $hit"; done \
    < <(reaching net paint gui cli)
while IFS= read -r hit; do report "paint includes widgets: $hit"; done \
    < <(grep -rnE "$widgets" "$src/paint")
while IFS= read -r hit; do report "paint includes a GUI or net header: $hit"; done \
    < <(reaching paint net gui cli)
# An include with a folder that names no header of src is one a reader cannot place.
while IFS=: read -r file line header; do
    header=${header#*\"}
    header=${header%%\"*}
    [ -e "$src/$header" ] || report "unplaced include: $file:$line $header"
done < <(grep -rnE '^\s*#\s*include\s*"[^"]+/' "$src")
[ $status -eq 0 ] && echo "layers hold: core has no Qt, net has no widgets"
exit $status
