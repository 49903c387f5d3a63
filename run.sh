#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts one:
#   ./run.sh                     opens the Densilab window
#   ./run.sh registro            opens the QC record's window
#   ./run.sh registro ARGS...    runs the QC record's command line (or, with
#                                only --db, its window)
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh release >/dev/null
if [ "${1:-}" = registro ]; then
  shift
  # The program itself tells a command from the window, and says what to do
  # without a display.
  exec build/release/src/app/densilab-registro "$@"
fi
program=build/release/src/app/densilab
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it under Xvfb with 'xvfb-run -a -s \"-screen 0 1400x950x24\" $program $*'."
  exit 1
fi
exec "$program" "$@"
