#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts one:
#   ./run.sh                     opens the Densilab window
#   ./run.sh registro [ARGS...]  runs densilab-registro, the QC record
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh release >/dev/null
if [ "${1:-}" = registro ]; then
  shift
  exec build/release/src/app/densilab-registro "$@"
fi
program=build/release/src/app/densilab
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it under Xvfb with 'xvfb-run -a -s \"-screen 0 1024x768x24\" $program'."
  exit 1
fi
exec "$program"
