#!/usr/bin/env bash
# On a real X server (Xvfb, the xcb platform, not offscreen): the program
# starts, shows one window titled "Densilab" with a 780 x 520 client area,
# and a click on "FIN" ends it with exit status 0.
# Usage: real_display_smoke.sh PROGRAM
# Exits 77 (reported as skipped, with the reason) when Xvfb or the X tools
# are missing.
set -euo pipefail
program=$(realpath "$1")
. "$(dirname "$0")/../support/xvfb_display.sh"
require_x_tools xwininfo

workdir=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  stop_xvfb
  rm -rf "$workdir"
}
trap cleanup EXIT
start_xvfb 1024x768

(cd "$workdir" && exec "$program") &
app=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Densilab$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Densilab"; exit 1; }
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {print "X=" $4} /Absolute upper-left Y:/ {print "Y=" $4} /Width:/ {print "WIDTH=" $2} /Height:/ {print "HEIGHT=" $2}')"
echo "window $window at $X,$Y, client area ${WIDTH}x${HEIGHT}"
[ "${WIDTH}x${HEIGHT}" = "780x520" ] || { echo "expected a 780x520 client area"; exit 1; }

# FIN's centre from the design: left 10800, top 6120, 855 x 495 twips, in a
# client area of 11700 x 7800 twips, scaled to the size the window has.
fin_x=$(( X + (10800 * 2 + 855) * WIDTH / (2 * 11700) ))
fin_y=$(( Y + (6120 * 2 + 495) * HEIGHT / (2 * 7800) ))
# Until the program has ended, however long a loaded machine takes to
# handle the input; the test's own timeout bounds a failure.
while kill -0 "$app" 2>/dev/null; do
  xdotool mousemove "$fin_x" "$fin_y" sleep 0.2 click 1 2>/dev/null || true
  sleep 0.5
done
status=0
wait "$app" || status=$?
app=
echo "exit status $status"
[ "$status" -eq 0 ]
