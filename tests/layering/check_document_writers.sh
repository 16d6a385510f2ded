#!/usr/bin/env bash
# Fails when a file changes the sheet's document other than through its operations and
# commands. The document (src/core/sheet/SheetDocument.{h,cpp}) owns the rows, LineCount, the
# cursor, PendingKind, the modifier-click transfer and the temporary-file state; every other
# file sees them through read-only views with the old names. The rules:
#  1. No file but the document's own assigns, increments or otherwise writes one of those
#     names (LadderSheet = ..., CursorRow = 3, ++CursorCol, LadderSheet.push_back(...),
#     LadderSheet[r] = ..., TempLoadFile.clear(), a const_cast of any of them).
#  2. The writers beneath the commands may be called only by the command layer, which is the
#     sheet module (src/core/sheet) and the command interpreter with the device replace
#     (src/core/command), whose operations run inside a document command. The writers are the
#     document's WriteRow, InsertRow, EraseRow, LoadRows, PutSplice, SetDrag, SetTempFile and
#     Reset, and the sheet module's SetCell, SetVerticalLink, LoadSheet, InsertLine,
#     DeleteLine, DeleteElement, AutoLineRow, MoveCell, PasteCells, ClearCells, ApplySplice,
#     ModifierClick, ResetDragState, ResetTempFileState, InterpretCommand and ReplaceDevice.
#     Everyone else calls the commands (InsertLineCommand, PasteCellsCommand,
#     PlaceElementCommand, Document().Edit / Replace / PushCommand, OpenLadderFile, NewSheet,
#     StartSheetModule) and the operations that are no edits (Document().MoveCursor,
#     SetPendingKind, DisarmDrag, the history's Undo and Redo).
# A member call of another object (grid.SetCell(...), x->SetCell(...)) is no writer, nor is
# a definition or declaration; where a class of the Qt layers has a function of a writer's name
# (the main window's PasteCells, ReplaceDevice), only the qualified vornlet::NAME( counts in
# those layers. Comments are not read. Only src is read: tests, fuzz harnesses and benchmarks
# put the document into their starting states themselves (tests/core/SheetTestAccess.h).
# tests/layering/check_document_writers_test.sh plants writes in a copy of the sources and
# expects each one reported.
set -u
src=${1:?usage: check_document_writers.sh SRC_DIR}
status=0
report() {
    echo "$1"
    status=1
}
names='LadderSheet|LineCount|CursorCol|CursorRow|PendingKind|DragPending|DragSourceCol|DragSourceRow|TempNameNeeded|TempLoadFile'
writers='SetCell|SetVerticalLink|LoadSheet|InsertLine|DeleteLine|DeleteElement|AutoLineRow|MoveCell|PasteCells|ClearCells|ApplySplice|ModifierClick|ResetDragState|ResetTempFileState|InterpretCommand|ReplaceDevice'
# Their names are the document's alone; Reset is a common name, so only Document().Reset( counts.
methods='WriteRow|InsertRow|EraseRow|LoadRows|PutSplice|SetDrag|SetTempFile'
mutators='push_back|emplace_back|pop_back|insert|erase|clear|swap|assign|resize|append|replace'
write1="(^|[^A-Za-z0-9_.>:])($names)\s*(\[[^]]*\]\s*)?([-+*/%&|^]?=[^=]|\+\+|--)|(\+\+|--)\s*($names)\b|(^|[^A-Za-z0-9_.>:])($names)\s*\.\s*($mutators)\s*\(|const_cast<[^>]*>\s*\(\s*($names)\b|std::swap\(\s*($names)\b"
call2="(^|[^A-Za-z0-9_.>:]|vornlet::)($writers)\s*\("
declaration2="\s*(static\s+|inline\s+)?(void|bool|int|std::[a-z_:<>]+)\s+[A-Za-z0-9_:]*($writers)\s*\("
call3="\b($methods)\s*\(|Document\(\)\s*\.\s*Reset\s*\("
# Every line of the sources that matches a pattern once its // comment is gone, as
# file:line:code.
hits() {
    grep -rnE --include='*.cpp' --include='*.h' "$1" "$src" |
        sed -E 's#//.*$##' | grep -E "^[^:]*:[0-9]+:.*($1)"
}
# Functions of the Qt layers' own classes that bear a writer's name.
shadowed=$(grep -rhoE "^\s*(void|bool|int)\s+($writers)\s*\(" "$src/gui" "$src/paint" "$src/net" |
    sed -E 's/.*\s([A-Za-z0-9_]+)\s*\($/\1/' | sort -u | paste -sd'|')
document="^($src/core/sheet/SheetDocument\.(h|cpp)):"
command_layer="^($src/core/sheet/|$src/core/command/)"
while IFS= read -r hit; do
    [ -n "$hit" ] && report "writes the document: $hit"
done < <(hits "$write1" | grep -vE "$document" | grep -vE "^[^:]*:[0-9]+:\s*(extern\s+)?(constinit\s+)?const\b")
while IFS= read -r hit; do
    [ -z "$hit" ] && continue
    code=${hit#*:*:}
    name=$(sed -E "s/.*(^|[^A-Za-z0-9_])(vornlet::)?($writers)\s*\(.*/\3/" <<<"$code")
    qt_layer=false
    case "$hit" in "$src/gui/"* | "$src/paint/"* | "$src/net/"*) qt_layer=true ;; esac
    if $qt_layer && [ -n "$shadowed" ] && grep -qxE "$shadowed" <<<"$name" &&
        ! grep -qE "vornlet::$name\s*\(" <<<"$code"; then
        continue
    fi
    report "calls a writer outside a command: $hit"
done < <(hits "$call2" | grep -vE "$command_layer" | grep -vE "^[^:]*:[0-9]+:$declaration2")
while IFS= read -r hit; do
    [ -n "$hit" ] && report "calls a document writer outside a command: $hit"
done < <(hits "$call3" | grep -vE "$command_layer")
[ $status -eq 0 ] && echo "only the document and its command layer write the sheet"
exit $status
