#!/usr/bin/env bash
# Fails when a file of a lower layer includes a header of a higher one: core (no Qt) below net
# (Qt Core and Network) and paint (Qt Gui) below gui (Qt Widgets). Program entries may include
# anything.
set -u
src=${1:?usage: check_layers.sh SRC_DIR}
status=0
report() {
    echo "$1"
    status=1
}
# Core: no Qt header, and nothing from the net or gui libraries.
while IFS= read -r hit; do
    report "core includes Qt: $hit"
done < <(grep -rnE '^\s*#\s*include\s*<Q[A-Za-z]*(/|>)' "$src/core")
for header in $(cd "$src/net" && find . -name '*.h' | sed 's|^\./||') \
              $(cd "$src/paint" && find . -name '*.h' | sed 's|^\./||') \
              $(cd "$src/gui" && find . -name '*.h' | sed 's|^\./||'); do
    while IFS= read -r hit; do
        report "core includes a Qt-layer header: $hit"
    done < <(grep -rnF "#include \"$header\"" "$src/core")
done
# Net: nothing from the gui library and no widgets.
while IFS= read -r hit; do
    report "net includes widgets: $hit"
done < <(grep -rnE '^\s*#\s*include\s*<(QtWidgets/|QWidget|QApplication|QMainWindow|QDialog)' "$src/net")
for header in $(cd "$src/gui" && find . -name '*.h' | sed 's|^\./||'); do
    [ -e "$src/core/$header" ] && continue
    while IFS= read -r hit; do
        report "net includes a GUI header: $hit"
    done < <(grep -rnF "#include \"$header\"" "$src/net")
done
# Paint: no widgets, nothing from the gui library.
while IFS= read -r hit; do
    report "paint includes widgets: $hit"
done < <(grep -rnE '^\s*#\s*include\s*<(QtWidgets/|QWidget|QApplication|QMainWindow|QDialog)' "$src/paint")
for header in $(cd "$src/gui" && find . -name '*.h' | sed 's|^\./||'); do
    while IFS= read -r hit; do
        report "paint includes a GUI header: $hit"
    done < <(grep -rnF "#include \"$header\"" "$src/paint")
done
[ $status -eq 0 ] && echo "layers hold: core has no Qt, net has no widgets"
exit $status
