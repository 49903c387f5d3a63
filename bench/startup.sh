#!/usr/bin/env bash
# Start-up of Densilab against a minimal Qt window of the same size, on the
# display it is given (bench/run.sh starts it under Xvfb). Each probe prints
# "milliseconds-since-launch peak-KiB" once its window has been painted.
# Usage: bench/startup.sh BUILD_DIR RUNS
set -euo pipefail
build=$1
runs=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for _ in $(seq "$runs"); do
  for probe in densilab minimal; do
    BENCH_LAUNCH_NS=$(date +%s%N) "$build/bench/${probe}_startup_probe" 2>/dev/null >>"$out/$probe"
  done
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
dt=$(cut -d' ' -f1 "$out/densilab" | median)
mt=$(cut -d' ' -f1 "$out/minimal" | median)
dk=$(cut -d' ' -f2 "$out/densilab" | median)
mk=$(cut -d' ' -f2 "$out/minimal" | median)
awk -v dt="$dt" -v mt="$mt" -v dk="$dk" -v mk="$mk" -v runs="$runs" 'BEGIN {
  printf "Start-up to first paint, median of %d runs:\n", runs
  printf "  Densilab        %8.1f ms  %7.1f MiB peak\n", dt, dk / 1024
  printf "  minimal window  %8.1f ms  %7.1f MiB peak\n", mt, mk / 1024
  printf "  ratio %.2f (target at most 1.2), %+.1f MiB (target at most +8)\n", dt / mt, (dk - mk) / 1024
}'
