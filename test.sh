#!/usr/bin/env bash
# Installs what is missing, builds Densilab and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build -DDENSILAB_WERROR="${DENSILAB_WERROR:-OFF}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
