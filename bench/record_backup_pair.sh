#!/usr/bin/env bash
# The record's backup and self-check on a record of ten processors with ten
# years of daily strips each (36,500 strips), each paired in the same rounds
# with its anchor: `backup --to` against sqlite3's own `.backup` of the same
# file (the least any copy of it costs); `check` against sqlite3's
# `PRAGMA integrity_check` alone. Whole processes, from launch to exit, on
# this machine's disk; runs alternate between the command and its anchor, and
# each figure is the median.
#   bench/record_backup_pair.sh BUILD [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
registro=$build/src/app/densilab-registro
command -v sqlite3 >/dev/null || { echo "sqlite3 missing: run scripts/setup.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/densilab-backup-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

mkdir "$work/years"
"$build/bench/bench_strip_files" "$work/years" 3650
for n in $(seq 10); do
  "$registro" --db "$work/r.sqlite" import --processor "Sala $n" "$work/years" >/dev/null 2>&1
  "$registro" --db "$work/r.sqlite" baseline set --processor "Sala $n" --from 2000-01-01 --to 2000-01-05 >/dev/null
done

ms() {  # ms COMMAND...: milliseconds from launch to exit
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

pair() {  # pair NAME 'COMMAND' 'ANCHOR'
  local name=$1 own=() anchor=() i
  for i in $(seq "$runs"); do
    rm -f "$work/copia.sqlite" "$work/ancla.sqlite"
    own+=("$(ms bash -c "$2")")
    anchor+=("$(ms bash -c "$3")")
  done
  local a b
  a=$(printf '%s\n' "${own[@]}" | median)
  b=$(printf '%s\n' "${anchor[@]}" | median)
  echo "$name: ${a} ms against ${b} ms ($(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')x), median of $runs;" \
       "spread ${own[*]} / ${anchor[*]}"
}

echo "record: $(du -h "$work/r.sqlite" | cut -f1), 36,500 strips"
pair "backup --to" "'$registro' --db '$work/r.sqlite' backup --to '$work/copia.sqlite'" \
     "sqlite3 '$work/r.sqlite' \".backup '$work/ancla.sqlite'\""
pair "check" "'$registro' --db '$work/r.sqlite' check" "sqlite3 '$work/r.sqlite' 'PRAGMA integrity_check'"
