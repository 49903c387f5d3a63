#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts one:
#   ./run.sh                     opens the Densilab window
#   ./run.sh registro            opens the QC record's window
#   ./run.sh registro ARGS...    runs the QC record's command line
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh release >/dev/null
program=build/release/src/app/densilab
if [ "${1:-}" = registro ]; then
  shift
  program=build/release/src/app/densilab-registro
  # A command needs no display; only the window (no command, at most --db) does.
  rest=("$@")
  if [ "${rest[0]:-}" = --db ]; then rest=("${rest[@]:2}"); fi
  if [ ${#rest[@]} -gt 0 ]; then exec "$program" "$@"; fi
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it under Xvfb with 'xvfb-run -a -s \"-screen 0 1400x950x24\" $program $*'."
  exit 1
fi
exec "$program" "$@"
