#!/usr/bin/env bash
# The record window's steps, each paired in one run with anchors that show the
# same points and limit lines and do nothing else (bench/chart_anchor: "lines"
# is Qt Charts with the points drawn as a line series' markers, "painter" the
# same charts painted with QPainter). Runs alternate between the window and
# its anchors; each figure is the median of RUNS processes, and the ratio is
# window / anchor. What is inside each clock:
#   range to "Todo"     record_window_steps range: in one process, Sala 1
#                       chosen on the list, then 5 times a click on "Todo" in
#                       the range box's open list (the clock runs from that
#                       click to the three charts painted and flushed: the
#                       range's points, the table's rows, the detail), back to
#                       "Tres meses" untimed; the process prints the median.
#                       Anchor: from 91 points a chart to 3,650 set, to painted.
#   switch on "Todo"    record_window_steps switch: Sala 1 on "Todo", then 5
#                       clicks on the list, Sala 2 and Sala 1 in turn, each
#                       from the click to the charts painted (the history read
#                       or taken from the cache, charts, table and detail
#                       filled). Anchor: another 3,650 points set, to painted.
#   open 30 years       record_window_probe on a record of one processor of
#                       30 years (10,950 strips), the saved range "Todo": from
#                       launch to its charts painted, and the peak resident
#                       size. Anchor: chart_anchor open with 10,950 points.
#   first paint         record_window_probe on the ten-processor record, the
#                       default range (three months, 91 strips): from launch to
#                       Sala 1's charts painted. Anchor: chart_anchor open with
#                       91 points a chart; and chart_anchor page, the whole
#                       page (charts with the record's series, table, list,
#                       detail, menus and toolbar) of plain Qt and no record,
#                       paired with both: what Qt alone costs for that page.
#   start, 50 against 1 record_window_steps start: from launch to the
#                       overview's first paint, every processor's overview
#                       built, on 50 processors x 10 years against 1 x 10 years.
#   overviews, 50       bench/overview_work: that start's overview work alone,
#                       from the loading begun on its threads to every
#                       overview taken, on the 50 processors. Anchor:
#                       bench/overview_anchor, the same rows read with SQLite's
#                       own interface on as many threads (only the columns the
#                       indices and counts need) and computed with the same
#                       control functions, nothing else.
# Records: SQLite files made by the command line's import (daily strips from
# 2000-01-01, bench/strip_files.cpp) with a baseline on the first five days;
# 10 processors x 10 years, 1 x 10, 50 x 10 and 1 x 30. Windows on Qt's
# offscreen platform, the record window at its default size (1340 x 720), the
# anchors at the same size, settings in a folder of the run's own.
# Usage: bench/record_window_pairs.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-9}
registro=$build/src/app/densilab-registro
work=$(mktemp -d /tmp/densilab-window-pairs.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "Platform: $(uname -sr), $(nproc) cores, Qt $(dpkg-query -W -f '${Version}' qt6-base-dev 2>/dev/null || echo '?')," \
  "QT_QPA_PLATFORM=offscreen, SQLite records; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

mkdir "$work/years" "$work/years30"
"$build/bench/bench_strip_files" "$work/years" 3650
"$build/bench/bench_strip_files" "$work/years30" 10950
make_record() {  # make_record DB FOLDER PROCESSORS
  local n
  for n in $(seq "$3"); do
    "$registro" --db "$1" import --processor "Sala $n" "$2" >/dev/null 2>&1
    "$registro" --db "$1" baseline set --processor "Sala $n" --from 2000-01-01 --to 2000-01-05 >/dev/null
  done
}
make_record "$work/y10.sqlite" "$work/years" 10
make_record "$work/p1.sqlite" "$work/years" 1
make_record "$work/p50.sqlite" "$work/years" 50
make_record "$work/y30.sqlite" "$work/years30" 1

# Settings of the run's own: none (the default range), or the range "Todo".
fresh_settings() {
  rm -rf "$work/config"
  mkdir -p "$work/config/Densilab"
  if [ "${1:-}" = all ]; then printf '[General]\nrango=3\n' >"$work/config/Densilab/densilab-registro.conf"; fi
}
step() {  # step FILE COMMAND...: appends the ms the command prints
  local out=$1 line
  shift
  fresh_settings
  line=$(XDG_CONFIG_HOME=$work/config "$@" 2>/dev/null) && [ -n "$line" ] || { echo "failed: $*" >&2; exit 1; }
  echo "$line" | awk '{ printf "%d\n", $1 * 1000 }' >>"$out"
}
launch() {  # launch FILE SETTINGS COMMAND...: appends its ms from launch and its peak KiB to FILE.kib
  local out=$1 line
  fresh_settings "$2"
  shift 2
  line=$(XDG_CONFIG_HOME=$work/config BENCH_LAUNCH_NS=$(date +%s%N) "$@" 2>/dev/null) && [ -n "$line" ] ||
    { echo "failed: $*" >&2; exit 1; }
  read -r ms kib _ <<<"$line"
  awk -v ms="$ms" 'BEGIN { printf "%d\n", ms * 1000 }' >>"$out"
  echo "$kib" >>"$out.kib"
}
steps=$build/bench/record_window_steps
probe=$build/bench/record_window_probe
anchor=$build/bench/chart_anchor
size="1340 720"
for _ in $(seq "$runs"); do
  step "$work/range" "$steps" range "$work/y10.sqlite" "Sala 1" 5
  step "$work/range.lines" "$anchor" lines range $size 3650 5
  step "$work/range.painter" "$anchor" painter range $size 3650 5
  step "$work/switch" "$steps" switch "$work/y10.sqlite" "Sala 1" "Sala 2" 5
  step "$work/switch.lines" "$anchor" lines switch $size 3650 5
  step "$work/switch.painter" "$anchor" painter switch $size 3650 5
  launch "$work/open30" all "$probe" "$work/y30.sqlite" "Sala 1"
  launch "$work/open30.lines" all "$anchor" lines open $size 10950 1
  launch "$work/open30.painter" all "$anchor" painter open $size 10950 1
  launch "$work/first" default "$probe" "$work/y10.sqlite" "Sala 1"
  launch "$work/first.lines" default "$anchor" lines open $size 91 1
  launch "$work/first.page" default "$anchor" page open $size 91 1
  launch "$work/start50" default "$steps" start "$work/p50.sqlite"
  launch "$work/start1" default "$steps" start "$work/p1.sqlite"
  step "$work/overviews" "$build/bench/overview_work" "$work/p50.sqlite"
  step "$work/overviews.anchor" "$build/bench/overview_anchor" "$work/p50.sqlite"
done

median() { sort -n "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
pair() {  # pair TITLE WORK ANCHOR_TITLE ANCHOR [TARGET]
  awk -v t="$1" -v w="$(median "$2")" -v a="$3" -v b="$(median "$4")" -v target="${5:-}" -v runs="$(wc -l <"$2")" 'BEGIN {
    printf "  %-44s %8.1f ms against %-22s %8.1f ms: ratio %.2f%s (median of %d)\n", t, w / 1000, a, b / 1000, w / b,
      target == "" ? "" : sprintf(", target %s", target), runs
  }'
}
memory() {  # memory TITLE WORK ANCHOR_TITLE ANCHOR TARGET
  awk -v t="$1" -v w="$(median "$2.kib")" -v a="$3" -v b="$(median "$4.kib")" -v target="$5" 'BEGIN {
    printf "  %-44s %8.1f MiB against %-21s %8.1f MiB: ratio %.2f, target %s\n", t, w / 1024, a, b / 1024, w / b, target
  }'
}
echo "The record window's steps against their anchors (ms; ratio window / anchor):"
pair "range to Todo (91 -> 3,650 points a chart)" "$work/range" "Qt Charts line series" "$work/range.lines" "<= 2"
pair "" "$work/range" "QPainter" "$work/range.painter"
pair "switch processor on Todo" "$work/switch" "Qt Charts line series" "$work/switch.lines" "<= 2"
pair "" "$work/switch" "QPainter" "$work/switch.painter"
pair "open 30 years on Todo, launch to paint" "$work/open30" "Qt Charts line series" "$work/open30.lines" "<= 2"
pair "" "$work/open30" "QPainter" "$work/open30.painter"
memory "  peak memory" "$work/open30" "Qt Charts line series" "$work/open30.lines" "<= 2"
pair "first paint, default range, launch to paint" "$work/first" "Qt Charts, same points" "$work/first.lines" "<= 1.5"
pair "" "$work/first" "the page of plain Qt" "$work/first.page"
pair "  the page of plain Qt against the charts" "$work/first.page" "Qt Charts, same points" "$work/first.lines"
pair "start to the overview, 50 processors" "$work/start50" "1 processor" "$work/start1" "<= 1.1"
pair "  its overview work alone, 50 processors" "$work/overviews" "SQLite C API anchor" "$work/overviews.anchor"
