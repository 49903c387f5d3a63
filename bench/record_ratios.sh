#!/usr/bin/env bash
# The record's speed as whole processes, each paired in one run with an anchor
# that does the least any program must do for the same work:
#   import of 10,000 strip files (SQLite)  against read_parse_anchor, which
#                                          lists, stats, reads and parses them
#   status of 10 processors x 10 years     against densilab-registro --help
#   CSV export of those 36,500 strips      against sqlite3 -csv of the same rows
#   import of 10,000 strip files (PostgreSQL, with BENCH_POSTGRES=1)
#                                          against psql \copy of the same rows
# Runs alternate between the work and its anchor; each figure is the median of
# RUNS wall-clock times from launch to exit. The ratio is work / anchor.
# Usage: bench/record_ratios.sh BUILD_DIR [RUNS] [EARLIER]
#   EARLIER: an earlier build's densilab-registro, timed in the same rounds
#   against the same anchors, so a change is measured under the same load.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
registro=$build/src/app/densilab-registro
current=$registro
earlier=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# sqlite3 and PostgreSQL come from scripts/setup.sh, which bench/run.sh runs first.
command -v sqlite3 >/dev/null || { echo "sqlite3 missing: run scripts/setup.sh" >&2; exit 1; }

work=$(mktemp -d /tmp/densilab-bench.XXXXXX)
chmod 755 "$work"
pg_url=
cleanup() {
  [ -n "$pg_url" ] && "$here/../tests/record/postgres_cluster.sh" stop "$work/pg.url" || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

mkdir "$work/files" "$work/years"
"$build/bench/bench_strip_files" "$work/files" 10000
"$build/bench/bench_strip_files" "$work/years" 3650
for n in $(seq 10); do
  "$registro" --db "$work/years.sqlite" import --processor "Sala $n" "$work/years" >/dev/null 2>&1
done
# The oldest five strips of each processor as its baseline, so the status
# computes every control value.
for n in $(seq 10); do
  "$registro" --db "$work/years.sqlite" baseline set --processor "Sala $n" \
    --from 2000-01-01 --to 2000-01-05 >/dev/null
done
reading_columns=$(printf 'r%02d,' $(seq 21) | sed 's/,$//')

ms_of() {  # ms_of FILE COMMAND...: appends the command's wall-clock ms to FILE
  local out=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$out"
}
median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
report() {  # report TITLE WORK_FILE ANCHOR_TITLE ANCHOR_FILE
  awk -v t="$1" -v w="$(median "$2")" -v a="$3" -v b="$(median "$4")" -v runs="$runs" 'BEGIN {
    printf "%s: %.1f ms against %s %.1f ms: ratio %.2f (median of %d)\n", t, w / 1000, a, b / 1000, w / b, runs
  }'
  if [ -n "$earlier" ]; then
    awk -v w="$(median "$2.earlier")" -v b="$(median "$4")" 'BEGIN {
      printf "  the earlier build: %.1f ms: ratio %.2f\n", w / 1000, w / b
    }'
  fi
}
timed() {  # timed FILE WORK: the work with this build, then with the earlier one
  registro=$current
  ms_of "$1" "$2"
  if [ -n "$earlier" ]; then
    registro=$earlier
    ms_of "$1.earlier" "$2"
    registro=$current
  fi
}

import_sqlite() { rm -f "$work/import.sqlite"; "$registro" --db "$work/import.sqlite" import --processor "Sala 1" "$work/files"; }
anchor_read() { "$build/bench/read_parse_anchor" "$work/files"; }
status_years() { "$registro" --db "$work/years.sqlite" status; }
process_start() { "$registro" --help; }
export_csv() { "$registro" --db "$work/years.sqlite" export --csv "$work/export.csv"; }
anchor_csv() {
  sqlite3 -csv "$work/years.sqlite" "SELECT p.name, s.taken_at, s.source_file, s.note, $reading_columns
    FROM strips s JOIN processors p ON p.id = s.processor_id
    ORDER BY p.name, s.taken_at, s.source_file, s.id" >"$work/anchor.csv"
}
status_ok() { status_years || [ $? -le 3 ]; }

for _ in $(seq "$runs"); do
  timed "$work/import" import_sqlite
  ms_of "$work/anchor_read" anchor_read
  timed "$work/status" status_ok
  registro=$current
  ms_of "$work/start" process_start
  timed "$work/export" export_csv
  ms_of "$work/anchor_csv" anchor_csv
done
report "Import of 10,000 strips (SQLite)" "$work/import" "reading and parsing them" "$work/anchor_read"
report "Status of 10 processors x 10 years" "$work/status" "process start (--help)" "$work/start"
report "CSV export of 36,500 strips" "$work/export" "sqlite3 -csv" "$work/anchor_csv"

if [ "${BENCH_POSTGRES:-0}" = 1 ]; then
  "$here/../tests/record/postgres_cluster.sh" start "$work/pg.url" >/dev/null
  pg_url=$(cat "$work/pg.url")postgres
  socket=$(cat "$work/pg.url.folder")/socket
  psql_run() { psql -q -X -h "$socket" -p 54329 -U densilab -d postgres "$@"; }
  # The rows as the import stores them, for \copy.
  sqlite3 -csv "$work/import.sqlite" "SELECT processor_id, taken_at, readings_key, source_file, note,
    $reading_columns FROM strips" >"$work/rows.csv"
  import_pg() {
    psql_run -c "DROP SCHEMA public CASCADE; CREATE SCHEMA public;" &&
      "$registro" --db "$pg_url" import --processor "Sala 1" "$work/files"
  }
  anchor_copy() {
    psql_run -c "DROP TABLE IF EXISTS copied; CREATE TABLE copied (processor_id bigint, taken_at text,
      readings_key text, source_file text, note text, $(printf 'r%02d text,' $(seq 21) | sed 's/,$//'),
      UNIQUE (processor_id, taken_at, readings_key))" &&
      psql_run -c "\\copy copied FROM '$work/rows.csv' WITH (FORMAT csv)"
  }
  for _ in $(seq "$runs"); do
    timed "$work/import_pg" import_pg
    ms_of "$work/anchor_copy" anchor_copy
  done
  report "Import of 10,000 strips (PostgreSQL)" "$work/import_pg" "psql \\copy" "$work/anchor_copy"
fi
