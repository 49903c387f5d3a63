#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time:
# scripts/fuzz.sh [SECONDS_PER_TARGET]. New inputs go to a scratch folder; the
# seed corpus in fuzz/corpus (with every input that ever found a fault) stays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
scripts/build.sh fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in number_text strip_reader methods instrument_lines; do
  mkdir -p "$scratch/$target"
  echo "fuzz_$target: ${seconds}s"
  status=0
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$scratch/" "$scratch/$target" "fuzz/corpus/$target" 2>&1 | tail -n 4 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target found a fault (exit $status)"
    for f in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-*; do
      [ -f "$f" ] && { echo "--- $f (base64)"; base64 "$f"; }
    done
    exit "$status"
  fi
done
