#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop gets: the programs on the
# path answering --version and --help, a manual page for each, the editor's desktop entry and
# its icon, and the package's copyright file.
set -euo pipefail
build="$1"
expected_version="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

for program in vornlet vornletc; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not installed in bin"
done
# The controller's program is installed with the others once it is built.
if [ -x "$build/src/plc/vornlet-plc" ] && [ ! -x "$prefix/bin/vornlet-plc" ]; then
    fail "vornlet-plc is built but not installed"
fi

# Each program's manual page, compressed, naming the program, and read by man without a
# warning where man is installed.
for program in vornlet vornletc vornlet-plc; do
    [ -x "$prefix/bin/$program" ] || continue
    page="$prefix/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "no manual page for $program"
    gzip -t "$page" || fail "the manual page of $program is not a gzip file"
    upper="$(echo "$program" | tr '[:lower:]' '[:upper:]')"
    gzip -dc "$page" | grep -q "^\.TH $upper 1 " || fail "the manual page of $program has no title"
    gzip -dc "$page" | grep -q '^\.SH EXIT STATUS' || fail "the manual page of $program has no exit status"
    if command -v man >/dev/null; then
        warnings="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" ||
            fail "man cannot show the page of $program"
        [ -z "$warnings" ] || fail "the manual page of $program: $warnings"
    fi
done
# vornletc's page documents every command that vornletc --help lists.
for command in $("$prefix/bin/vornletc" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p'); do
    gzip -dc "$prefix/share/man/man1/vornletc.1.gz" | grep -q "^\.B[RI]* $command\b" ||
        fail "the manual page of vornletc does not document $command"
done
[ -f "$prefix/share/doc/vornlet/copyright" ] || fail "no copyright file"

entry="$prefix/share/applications/vornlet.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=vornlet %f' "$entry" || fail "the desktop entry does not start vornlet"
grep -qx 'Icon=vornlet' "$entry" || fail "the desktop entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/vornlet.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi

# Without a display: both answer before any window is made.
for program in vornlet vornletc; do
    version="$(env -u DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$program" --version)" ||
        fail "$program --version failed"
    [ "$version" = "$program $expected_version" ] || fail "$program --version said '$version'"
    env -u DISPLAY "$prefix/bin/$program" --help | grep -q "^usage: $program" ||
        fail "$program --help gives no usage"
done
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
