#!/usr/bin/env bash
# The record's speed as whole processes, each paired in one run with an anchor
# that does the least any program must do for the same work. Each clock runs
# from the fork of the process to its exit (bash's date before and after; the
# windows: to their first paint, as the probes report it), so it holds the
# program's start (its libraries loaded), the record opened and the work, and
# nothing made before it (records and folders are made first, outside).
# Platform: Linux, Release build (bench/run.sh), Qt's offscreen platform for
# the windows and the report, SQLite records on the local disk (synchronous
# FULL, rollback journal: SQLite's and the program's defaults).
#   import of 10,000 strip files (SQLite)  against read_parse_anchor, which
#     into a new record (its file made,    lists, stats, reads and parses them
#     its schema built, the strips stored  (plain C, no Qt, no database)
#     and committed)
#   status of 10 processors x 10 years     against densilab-registro --help
#     (every processor's whole history     (the same program's start: its
#     read and computed)                   libraries, no record)
#   CSV export of those 36,500 strips      against sqlite3 -csv of the same rows
#   CSV export of 50 processors x 10       against sqlite3 -csv of the same
#     years (182,500 strips) to a file     182,500 rows
#   peak memory (RSS) of that export       against that of the export of one
#                                          processor's year (365 strips)
#   the record window with Sala 1's ten    against chart_window_probe: a main
#     years open (record_window_probe:     window of the same size with three
#     the window built as the program      empty chart views stacked as the
#     does, Sala 1 chosen on its list,     record window's, to its first paint;
#     launch to the processor's view       the same probe code, so the same
#     painted and flushed; peak memory)    rule for "painted"
#   the same window on a record of ten     against the same anchor: what the
#     processors with ten strips each      window costs before Sala 1's years,
#                                          its widgets and charts alone
#   PDF report of one month (November of   against pdf_layout_anchor: QPdfWriter
#     the ninth year) of Sala 1, with      (A4) and QPainter alone paint a
#     report --pdf                         title, three 30-point charts with
#                                          their limit lines and a 30-row table
#   report --all of the ninth year on a    against pdf_layout_anchor FILE 365 2
#     record of 2 processors x 10 years    PAGES: for each processor a title,
#     whose strips need actions (strip     three 365-point charts and a table
#     files made with "acciones": a        of 365 rows, then rows to the same
#     summary page, every processor's      number of pages as the report
#     pages, actions with their causes)
#   growth: status and CSV export at 1, 3 and 10 processors (10 years each)
#     and at 1, 3 and 10 years (10 processors), against the same anchors on
#     the same record; the SQLite import at 1,000, 10,000 and 100,000 strip
#     files against read_parse_anchor on the same files (100,000 with at most
#     3 runs)
#   peak memory (RSS) of the import of 100,000 strip files against that of
#     10,000, with GNU time or, without it, bench/peak_rss
#   import of 10,000 strip files (PostgreSQL, with BENCH_POSTGRES=1)
#                                          against psql \copy of the same rows,
#     into an empty database (the anchor's table has only the strips' unique
#     key) and into an empty record (the anchor copies into its strips table);
#     the server is the tests' throwaway cluster (tests/record/postgres_cluster.sh)
#     on a Unix socket and with fsync=off: neither the import nor psql waits
#     for the disk, so these pairs compare the work, not the disk's syncs
# Runs alternate between the work and its anchor; each figure is the median of
# RUNS wall-clock times. The ratio is work / anchor. The windows run on Qt's
# offscreen platform, with settings of their own, so a user's saved geometry
# and range do not count: the record window shows its default range, the
# last three months.
# Usage: bench/record_ratios.sh BUILD_DIR [RUNS] [EARLIER]
#   EARLIER: an earlier build's densilab-registro, timed in the same rounds
#   against the same anchors, so a change is measured under the same load
#   (the import, status, export and reports; not the window nor the growth).
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
large_runs=$((runs < 3 ? runs : 3))
registro=$build/src/app/densilab-registro
current=$registro
earlier=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# sqlite3 and PostgreSQL come from scripts/setup.sh, which bench/run.sh runs first.
command -v sqlite3 >/dev/null || { echo "sqlite3 missing: run scripts/setup.sh" >&2; exit 1; }
if command -v /usr/bin/time >/dev/null; then
  peak=(/usr/bin/time -f %M -o)
else
  peak=("$build/bench/peak_rss")
fi

work=$(mktemp -d /tmp/densilab-bench.XXXXXX)
chmod 755 "$work"
pg_url=
cleanup() {
  [ -n "$pg_url" ] && "$here/../tests/record/postgres_cluster.sh" stop "$work/pg.url" || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

# A record of PROCESSORS processors, each with FOLDER's strips and its oldest
# five as baseline, so the status computes every control value.
make_record() {  # make_record DB FOLDER PROCESSORS [FIRST]
  local n
  for n in $(seq "${4:-1}" "$3"); do
    "$registro" --db "$1" import --processor "Sala $n" "$2" >/dev/null 2>&1
    "$registro" --db "$1" baseline set --processor "Sala $n" --from 2000-01-01 --to 2000-01-05 >/dev/null
  done
}
mkdir "$work/files" "$work/files1k" "$work/files100k" "$work/years" "$work/years1" "$work/years3" "$work/few" \
  "$work/actions"
"$build/bench/bench_strip_files" "$work/files" 10000
"$build/bench/bench_strip_files" "$work/files1k" 1000
"$build/bench/bench_strip_files" "$work/files100k" 100000
"$build/bench/bench_strip_files" "$work/years" 3650
"$build/bench/bench_strip_files" "$work/years1" 365
"$build/bench/bench_strip_files" "$work/years3" 1095
"$build/bench/bench_strip_files" "$work/few" 10
"$build/bench/bench_strip_files" "$work/actions" 3650 acciones
make_record "$work/years.sqlite" "$work/years" 10
make_record "$work/p1.sqlite" "$work/years" 1
make_record "$work/p3.sqlite" "$work/years" 3
make_record "$work/y1.sqlite" "$work/years1" 10
make_record "$work/y3.sqlite" "$work/years3" 10
make_record "$work/few.sqlite" "$work/few" 10
make_record "$work/p1y1.sqlite" "$work/years1" 1
cp "$work/years.sqlite" "$work/fifty.sqlite"
make_record "$work/fifty.sqlite" "$work/years" 50 11
make_record "$work/actions.sqlite" "$work/actions" 2
reading_columns=$(printf 'r%02d,' $(seq 21) | sed 's/,$//')
# The strips are dated one a day from 2000-01-01 (bench/strip_files.cpp): the
# report is of the ninth year's November, well inside the ten years.
month_from=$(($(date -d 2000-01-01 +%Y) + 8))-11-01
month_to=$(date -d "$month_from +1 month -1 day" +%F)
[[ $month_to < $(date -d "2000-01-01 +3649 days" +%F) ]] || { echo "the month is not inside the strips" >&2; exit 1; }

ms_of() {  # ms_of FILE COMMAND...: appends the command's wall-clock µs to FILE
  local out=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$out"
}
window_size=
probe_of() {  # probe_of FILE PROBE ARGUMENT...: appends its µs to first paint to FILE, its peak KiB to FILE.kib
  local out=$1 line ms kib width height
  shift
  line=$(XDG_CONFIG_HOME=$work/config BENCH_LAUNCH_NS=$(date +%s%N) "$@" 2>/dev/null) &&
    read -r ms kib width height <<<"$line" && [ -n "${height:-}" ] || { echo "failed: $*" >&2; exit 1; }
  awk -v ms="$ms" 'BEGIN { printf "%d\n", ms * 1000 }' >>"$out"
  echo "$kib" >>"$out.kib"
  window_size="$width $height"
}
peak_of() {  # peak_of FILE COMMAND...: appends the command's peak resident KiB to FILE
  local out=$1
  shift
  "${peak[@]}" "$work/peak" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  tail -n 1 "$work/peak" >>"$out"
}
median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
report() {  # report TITLE WORK_FILE ANCHOR_TITLE ANCHOR_FILE
  awk -v t="$1" -v w="$(median "$2")" -v a="$3" -v b="$(median "$4")" -v runs="$(wc -l <"$2")" 'BEGIN {
    printf "%s: %.1f ms against %s %.1f ms: ratio %.2f (median of %d)\n", t, w / 1000, a, b / 1000, w / b, runs
  }'
  if [ -n "$earlier" ] && [ -f "$2.earlier" ]; then
    awk -v w="$(median "$2.earlier")" -v b="$(median "$4")" 'BEGIN {
      printf "  the earlier build: %.1f ms: ratio %.2f\n", w / 1000, w / b
    }'
  fi
}
timed() {  # timed FILE COMMAND...: the command with this build, then with the earlier one
  local out=$1
  shift
  registro=$current
  ms_of "$out" "$@"
  if [ -n "$earlier" ]; then
    registro=$earlier
    ms_of "$out.earlier" "$@"
    registro=$current
  fi
}

import_into() { rm -f "$work/import.sqlite"; "$registro" --db "$work/import.sqlite" import --processor "Sala 1" "$1"; }
import_sqlite() { import_into "$work/files"; }
anchor_read() { "$build/bench/read_parse_anchor" "${1:-$work/files}"; }
status_of() { "$registro" --db "$1" status || [ $? -le 3 ]; }
status_ok() { status_of "$work/years.sqlite"; }
process_start() { "$registro" --help; }
export_of() { "$registro" --db "$1" export --csv "$work/export.csv"; }
export_csv() { export_of "$work/years.sqlite"; }
anchor_csv_of() {
  sqlite3 -csv "$1" "SELECT p.name, s.taken_at, s.source_file, s.note, $reading_columns
    FROM strips s JOIN processors p ON p.id = s.processor_id
    ORDER BY p.name, s.taken_at, s.source_file, s.id" >"$work/anchor.csv"
}
anchor_csv() { anchor_csv_of "$work/years.sqlite"; }
record_window() { probe_of "$work/window" "$build/bench/record_window_probe" "$work/years.sqlite" "Sala 1"; }
few_window() { probe_of "$work/few_window" "$build/bench/record_window_probe" "$work/few.sqlite" "Sala 1"; }
# The anchor takes the record window's size as the record probe reports it.
anchor_window() { probe_of "$work/anchor_window" "$build/bench/chart_window_probe" $window_size; }
report_pdf() {
  "$registro" --db "$work/years.sqlite" report --processor "Sala 1" --from "$month_from" --to "$month_to" \
    --pdf "$work/report.pdf"
}
anchor_pdf() { "$build/bench/pdf_layout_anchor" "$work/anchor.pdf"; }
year_from=$(($(date -d 2000-01-01 +%Y) + 8))-01-01
year_to=$(($(date -d 2000-01-01 +%Y) + 8))-12-31
report_all() {
  "$registro" --db "$work/actions.sqlite" report --all --from "$year_from" --to "$year_to" --pdf "$work/all.pdf"
}
# The anchor paints as many pages as the report has.
registro=$current
report_all >/dev/null
all_pages=$(grep -ac '/Type /Page$' "$work/all.pdf")
anchor_pdf_all() { "$build/bench/pdf_layout_anchor" "$work/anchor_all.pdf" 365 2 "$all_pages"; }
export_fifty() { export_of "$work/fifty.sqlite"; }
anchor_csv_fifty() { anchor_csv_of "$work/fifty.sqlite"; }

for _ in $(seq "$runs"); do
  timed "$work/import" import_sqlite
  ms_of "$work/anchor_read" anchor_read
  timed "$work/status" status_ok
  registro=$current
  ms_of "$work/start" process_start
  timed "$work/export" export_csv
  ms_of "$work/anchor_csv" anchor_csv
  record_window
  anchor_window
  few_window
  timed "$work/report" report_pdf
  ms_of "$work/anchor_pdf" anchor_pdf
  timed "$work/report_all" report_all
  ms_of "$work/anchor_pdf_all" anchor_pdf_all
  timed "$work/export_fifty" export_fifty
  ms_of "$work/anchor_csv_fifty" anchor_csv_fifty
done
report "Import of 10,000 strips (SQLite)" "$work/import" "reading and parsing them" "$work/anchor_read"
report "Status of 10 processors x 10 years" "$work/status" "process start (--help)" "$work/start"
report "CSV export of 36,500 strips" "$work/export" "sqlite3 -csv" "$work/anchor_csv"
report "Record window, Sala 1's 10 years to first paint ($(tr ' ' x <<<"$window_size"))" "$work/window" \
  "three empty charts" "$work/anchor_window"
awk -v w="$(median "$work/window.kib")" -v a="$(median "$work/anchor_window.kib")" 'BEGIN {
  printf "  peak memory: %.1f MiB against %.1f MiB: %+.1f MiB\n", w / 1024, a / 1024, (w - a) / 1024
}'
report "The same window, 10 processors of 10 strips each" "$work/few_window" "three empty charts" "$work/anchor_window"
report "PDF report of $month_from to $month_to" "$work/report" "the same layout with QPdfWriter" "$work/anchor_pdf"
report "report --all of $year_from to $year_to, 2 processors x 10 years ($all_pages pages)" "$work/report_all" \
  "the same pages with QPdfWriter" "$work/anchor_pdf_all"
report "CSV export of 50 processors x 10 years (182,500 strips)" "$work/export_fifty" "sqlite3 -csv" \
  "$work/anchor_csv_fifty"

# Growth: the same pairs on smaller records and folders, and a ten times
# larger folder. The 10 x 10 and 10,000 cells are the pairs above.
registro=$current
for _ in $(seq "$runs"); do
  for record in p1 p3 y1 y3; do
    ms_of "$work/status.$record" status_of "$work/$record.sqlite"
    ms_of "$work/start.$record" process_start
    ms_of "$work/export.$record" export_of "$work/$record.sqlite"
    ms_of "$work/anchor_csv.$record" anchor_csv_of "$work/$record.sqlite"
  done
  ms_of "$work/import.1k" import_into "$work/files1k"
  ms_of "$work/anchor_read.1k" anchor_read "$work/files1k"
done
for _ in $(seq "$large_runs"); do
  ms_of "$work/import.100k" import_into "$work/files100k"
  ms_of "$work/anchor_read.100k" anchor_read "$work/files100k"
done
cell() {  # cell WORK_FILE ANCHOR_FILE: "ratio (work ms)"
  awk -v w="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f (%.0f ms)", w / b, w / 1000 }'
}
row() {  # row TITLE WORK_FILE... ANCHOR_FILE... (three of each)
  printf '  %-40s%17s%17s%17s\n' "$1" "$(cell "$2" "$5")" "$(cell "$3" "$6")" "$(cell "$4" "$7")"
}
echo "Growth: ratio (work ms) against the same anchors (--help, sqlite3 -csv, read_parse_anchor)," \
  "median of $runs; the 100,000-file import of $large_runs"
printf '  %-40s%17s%17s%17s\n' "" 1 3 10
row "status, processors (10 years each)" "$work/status.p1" "$work/status.p3" "$work/status" \
  "$work/start.p1" "$work/start.p3" "$work/start"
row "status, years (10 processors)" "$work/status.y1" "$work/status.y3" "$work/status" \
  "$work/start.y1" "$work/start.y3" "$work/start"
row "CSV export, processors (10 years each)" "$work/export.p1" "$work/export.p3" "$work/export" \
  "$work/anchor_csv.p1" "$work/anchor_csv.p3" "$work/anchor_csv"
row "CSV export, years (10 processors)" "$work/export.y1" "$work/export.y3" "$work/export" \
  "$work/anchor_csv.y1" "$work/anchor_csv.y3" "$work/anchor_csv"
printf '  %-40s%17s%17s%17s\n' "" 1,000 10,000 100,000
row "import (SQLite), strip files" "$work/import.1k" "$work/import" "$work/import.100k" \
  "$work/anchor_read.1k" "$work/anchor_read" "$work/anchor_read.100k"

# Memory: the largest resident size of each import, in rounds of its own so
# the timings above carry no wrapper.
for _ in $(seq "$large_runs"); do
  for size in 10k 100k; do
    folder=$work/files100k
    [ "$size" = 10k ] && folder=$work/files
    rm -f "$work/import.sqlite"
    peak_of "$work/peak.$size" "$registro" --db "$work/import.sqlite" import --processor "Sala 1" "$folder"
  done
done
awk -v w="$(median "$work/peak.100k")" -v a="$(median "$work/peak.10k")" -v runs="$large_runs" 'BEGIN {
  printf "Peak memory of the import of 100,000 strips (SQLite): %.1f MiB against 10,000 strips %.1f MiB: ratio %.2f (median of %d)\n",
    w / 1024, a / 1024, w / a, runs
}'
for _ in $(seq "$large_runs"); do
  peak_of "$work/peak.export50" "$registro" --db "$work/fifty.sqlite" export --csv "$work/export.csv"
  peak_of "$work/peak.export1" "$registro" --db "$work/p1y1.sqlite" export --csv "$work/export.csv"
done
awk -v w="$(median "$work/peak.export50")" -v a="$(median "$work/peak.export1")" -v runs="$large_runs" 'BEGIN {
  printf "Peak memory of the CSV export of 50 processors x 10 years: %.1f MiB against 1 processor x 1 year %.1f MiB: ratio %.2f (median of %d)\n",
    w / 1024, a / 1024, w / a, runs
}'

if [ "${BENCH_POSTGRES:-0}" = 1 ]; then
  "$here/../tests/record/postgres_cluster.sh" start "$work/pg.url" >/dev/null
  pg_url=$(cat "$work/pg.url")postgres
  socket=$(cat "$work/pg.url.folder")/socket
  psql_run() { psql -q -X -h "$socket" -p 54329 -U densilab -d postgres "$@"; }
  # The rows as the import stores them, for \copy.
  rows_of() {  # rows_of FOLDER CSV
    import_into "$1" >/dev/null
    sqlite3 -csv "$work/import.sqlite" "SELECT processor_id, taken_at, readings_key, source_file, note,
      $reading_columns FROM strips" >"$2"
  }
  rows_of "$work/files" "$work/rows.csv"
  rows_of "$work/files1k" "$work/rows1k.csv"
  rows_of "$work/files100k" "$work/rows100k.csv"
  # Two pairs, each side starting from a database made before its clock starts:
  # - an empty database: the import creates the record's schema and stores
  #   the strips; the anchor creates one table with the strips' unique key
  #   and copies the rows into it;
  # - an empty record (its schema and Sala 1, made by the program): the
  #   import stores the strips; the anchor copies the same rows into the
  #   record's own strips table, with its foreign key and indexes.
  pg_reset() { psql_run -c "DROP SCHEMA public CASCADE; CREATE SCHEMA public;" >/dev/null 2>&1; }
  pg_empty_record() { pg_reset && "$current" --db "$pg_url" processors add "Sala 1" >/dev/null; }
  import_pg() { "$registro" --db "$pg_url" import --processor "Sala 1" "${1:-$work/files}"; }
  anchor_copy() {
    psql_run -c "CREATE TABLE copied (processor_id bigint, taken_at text,
      readings_key text, source_file text, note text, $(printf 'r%02d text,' $(seq 21) | sed 's/,$//'),
      UNIQUE (processor_id, taken_at, readings_key))" \
      -c "\\copy copied FROM '$work/rows.csv' WITH (FORMAT csv)"
  }
  anchor_copy_record() {
    psql_run -c "\\copy strips (processor_id, taken_at, readings_key, source_file, note, $reading_columns)
      FROM '${1:-$work/rows.csv}' WITH (FORMAT csv, FORCE_NOT_NULL (note))"
  }
  pg_pair() {  # pg_pair RESET WORK_FILE ANCHOR_FILE ANCHOR
    "$1"
    registro=$current
    ms_of "$2" import_pg
    if [ -n "$earlier" ]; then
      "$1"
      registro=$earlier
      ms_of "$2.earlier" import_pg
      registro=$current
    fi
    "$1"
    ms_of "$3" "$4"
  }
  for _ in $(seq "$runs"); do
    pg_pair pg_reset "$work/import_pg" "$work/anchor_copy" anchor_copy
    pg_pair pg_empty_record "$work/import_pg_record" "$work/anchor_copy_record" anchor_copy_record
  done
  report "Import of 10,000 strips (PostgreSQL), empty database" "$work/import_pg" \
    "psql \\copy into a table of its own" "$work/anchor_copy"
  report "Import of 10,000 strips (PostgreSQL), empty record" "$work/import_pg_record" \
    "psql \\copy into the record's strips table" "$work/anchor_copy_record"
  # Growth: the empty record's pair at 1,000 and 100,000 files.
  for _ in $(seq "$runs"); do
    pg_empty_record
    ms_of "$work/import_pg_record.1k" import_pg "$work/files1k"
    pg_empty_record
    ms_of "$work/anchor_copy_record.1k" anchor_copy_record "$work/rows1k.csv"
  done
  for _ in $(seq "$large_runs"); do
    pg_empty_record
    ms_of "$work/import_pg_record.100k" import_pg "$work/files100k"
    pg_empty_record
    ms_of "$work/anchor_copy_record.100k" anchor_copy_record "$work/rows100k.csv"
  done
  printf '  %-40s%17s%17s%17s\n' "" 1,000 10,000 100,000
  row "import (PostgreSQL), into an empty record" "$work/import_pg_record.1k" "$work/import_pg_record" \
    "$work/import_pg_record.100k" "$work/anchor_copy_record.1k" "$work/anchor_copy_record" \
    "$work/anchor_copy_record.100k"
fi
