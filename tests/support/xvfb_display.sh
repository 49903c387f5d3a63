# Sourced by the real-display tests: checks the X tools (exit 77, a skip with
# the reason, when one is missing), and starts_xvfb SIZE starts a private
# Xvfb that picks its own display and sets DISPLAY; stop_xvfb ends it.
require_x_tools() {
  for tool in Xvfb xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
  done
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}

xvfb_pid=
start_xvfb() {
  local size=$1 fifo
  fifo=$(mktemp)
  exec {displayfd}>"$fifo"
  Xvfb -displayfd "$displayfd" -screen 0 "${size}x24" -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 600); do [ -s "$fifo" ] && break; sleep 0.1; done
  exec {displayfd}>&-
  [ -s "$fifo" ] || { echo "Xvfb did not start"; rm -f "$fifo"; exit 1; }
  export DISPLAY=":$(head -n 1 "$fifo")"
  rm -f "$fifo"
}

stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
