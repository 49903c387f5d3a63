#!/usr/bin/env bash
# Installs what is missing, builds Densilab and opens its window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it under Xvfb with 'xvfb-run -a -s \"-screen 0 1024x768x24\" build/src/ui/densilab'."
  exit 1
fi
exec build/src/ui/densilab
