#!/usr/bin/env bash
# The record window on a real X server (Xvfb, the xcb platform): on a record
# that is not there yet it asks whether to create it ("Registro nuevo"),
# Enter says yes (the default), the window titled "Densilab Registro" opens
# on the empty record, and Ctrl+Q ends it with exit status 0.
# Usage: real_display_smoke.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
. "$(dirname "$0")/../support/xvfb_display.sh"
require_x_tools

workdir=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  stop_xvfb
  rm -rf "$workdir"
}
trap cleanup EXIT
start_xvfb 1400x950

(cd "$workdir" && exec "$program" --db "$workdir/registro.sqlite") &
app=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Densilab Registro$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Densilab Registro"; exit 1; }
echo "window $window"
question=$(timeout 60 xdotool search --sync --onlyvisible --name '^Registro nuevo$' | head -n 1)
[ -n "$question" ] || { echo "no question before the record is created"; exit 1; }
[ ! -e "$workdir/registro.sqlite" ] || { echo "the record was created before the answer"; exit 1; }
# Until the answer has made the record: a loaded machine may drop a key.
for _ in $(seq 120); do
  [ -s "$workdir/registro.sqlite" ] && break
  xdotool windowfocus --sync "$question" key --clearmodifiers Return 2>/dev/null || true
  sleep 0.5
done
[ -s "$workdir/registro.sqlite" ] || { echo "the empty record was not created"; exit 1; }
# Until the program has ended, however long a loaded machine takes to
# handle the input; the test's own timeout bounds a failure.
while kill -0 "$app" 2>/dev/null; do
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null || true
  sleep 0.5
done
status=0
wait "$app" || status=$?
app=
echo "exit status $status"
[ "$status" -eq 0 ]
