#!/usr/bin/env bash
# Installs what is missing, builds Densilab and runs the whole test suite.
# Usage: ./test.sh [PRESET]   (dev by default; asan for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-dev}
scripts/setup.sh
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc 2>/dev/null || echo 2)"
