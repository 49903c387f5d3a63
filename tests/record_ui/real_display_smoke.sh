#!/usr/bin/env bash
# The record window on a real X server (Xvfb, the xcb platform): it opens on
# an empty SQLite record, titled "Densilab Registro", and Ctrl+Q ends it with
# exit status 0, having created the record's file.
# Usage: real_display_smoke.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

workdir=$(mktemp -d)
app=
xvfb=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

exec {displayfd}>"$workdir/display"
Xvfb -displayfd "$displayfd" -screen 0 1400x950x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.1; done
exec {displayfd}>&-
[ -s "$workdir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$workdir/display")"

(cd "$workdir" && exec "$program" --db "$workdir/registro.sqlite") &
app=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Densilab Registro$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Densilab Registro"; exit 1; }
echo "window $window"
[ -s "$workdir/registro.sqlite" ] || { echo "the empty record was not created"; exit 1; }
for _ in $(seq 20); do
  kill -0 "$app" 2>/dev/null || break
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null || true
  sleep 0.5
done
status=0
wait "$app" || status=$?
app=
echo "exit status $status"
[ "$status" -eq 0 ]
