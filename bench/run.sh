#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints the figures of the README's
# performance section: start-up against a minimal Qt window, one strip's
# work, and a repaint after 1, 100 and 10000 curves.
# Usage: bench/run.sh [START-UP RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
scripts/setup.sh
scripts/build.sh release >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bench/startup.sh build/release "$runs"
echo
build/release/bench/strip_work_bench --benchmark_min_time=0.5 2>/dev/null
