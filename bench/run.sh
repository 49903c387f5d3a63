#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints the figures of the README's
# performance section: start-up against a minimal Qt window, one strip's
# work, a repaint after 1, 100 and 10000 curves, and the record: an import
# of 10,000 strip files beside reading them, the status of ten years; then
# the record's commands, window and month's report as whole processes against
# their anchors, with their growth over records and folders ten times larger
# (bench/record_ratios.sh; BENCH_POSTGRES=1 adds the PostgreSQL import), and
# the record window driven as a user drives it, each step against its anchors
# (bench/record_window_pairs.sh).
# Usage: bench/run.sh [START-UP RUNS] [RECORD RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
record_runs=${2:-9}
scripts/setup.sh
scripts/build.sh release >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bench/startup.sh build/release "$runs"
echo
build/release/bench/strip_work_bench --benchmark_min_time=0.5 2>/dev/null
echo
build/release/bench/record_bench --benchmark_min_time=0.5 2>/dev/null
echo
build/release/bench/record_window_bench --benchmark_min_time=0.5 2>/dev/null
echo
bench/record_ratios.sh build/release "$record_runs"
echo
bench/record_backup_pair.sh build/release "$record_runs"
echo
bench/record_window_pairs.sh build/release "$record_runs"
