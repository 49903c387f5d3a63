#!/usr/bin/env bash
# Installs what is missing, builds Densilab and opens its window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh release
program=build/release/src/app/densilab
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it under Xvfb with 'xvfb-run -a -s \"-screen 0 1024x768x24\" $program'."
  exit 1
fi
exec "$program"
