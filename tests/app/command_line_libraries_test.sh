#!/usr/bin/env bash
# densilab-registro's commands start without Qt's GUI libraries: the program
# needs only Qt Core and Qt Sql, and loads the part with the window and the
# report (its widgets, charts and PDF writer) only for them, from beside it
# in the build tree and from the library folder once installed.
# Usage: command_line_libraries_test.sh BUILD_DIR DENSILAB_REGISTRO GUI_PART
set -uo pipefail
build=$1 registro=$2 part=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v readelf >/dev/null || { echo "SKIP: readelf (binutils) is not installed"; exit 77; }
needed() { readelf -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }

program_needs=$(needed "$registro")
for library in libQt6Gui libQt6Widgets libQt6Charts libQt6PrintSupport libQt6SerialPort libQt6OpenGL; do
  grep -q "^$library\." <<<"$program_needs" && fail "densilab-registro needs $library"
done
part_needs=$(needed "$part")
for library in libQt6Widgets libQt6Charts; do
  grep -q "^$library\." <<<"$part_needs" || fail "$(basename "$part") does not need $library"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
# A report on a record that is not there: the part loaded, the command said why.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$prefix" "$prefix/bin/densilab-registro" --db "$prefix/none.sqlite" \
  report --all --from 2026-11-01 --to 2026-11-30 --pdf "$prefix/a.pdf" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 5 ] || fail "the installed report: exit $code ($err)"
[ "$err" = "densilab-registro: no existe el registro $prefix/none.sqlite" ] || fail "the installed report said: $err"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
