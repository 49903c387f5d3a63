#!/usr/bin/env bash
# On a real X server (Xvfb, the xcb platform, not offscreen): the program
# starts, shows one window titled "Densilab" with a 780 x 520 client area,
# and a click on "FIN" ends it with exit status 0.
# Usage: real_display_smoke.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

display=
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number"; exit 1; }
export DISPLAY=$display

workdir=$(mktemp -d)
app=
Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$workdir" && exec "$program") &
app=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Densilab$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Densilab"; exit 1; }
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "window $window, client area $size"
[ "$size" = "780x520" ] || { echo "expected a 780x520 client area"; exit 1; }

# FIN sits at (10800, 6120) twips, 855 x 495: its centre is (748, 424) pixels.
eval "$(xdotool getwindowgeometry --shell "$window")"
for _ in $(seq 20); do
  kill -0 "$app" 2>/dev/null || break
  xdotool mousemove "$((X + 748))" "$((Y + 424))" sleep 0.2 click 1 2>/dev/null || true
  sleep 0.5
done
status=0
wait "$app" || status=$?
app=
echo "exit status $status"
[ "$status" -eq 0 ]
