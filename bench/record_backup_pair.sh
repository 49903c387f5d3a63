#!/usr/bin/env bash
# The record's backup and self-check on a record of ten processors with ten
# years of daily strips each (36,500 strips), each paired in the same rounds
# with its anchor: `backup --to` against sqlite3's own `.backup` of the same
# file (the least any copy of it costs); `check` against sqlite3's
# `PRAGMA integrity_check` alone; `copy --to` into an empty PostgreSQL
# database against `pg_dump | psql` of the same record (already in PostgreSQL)
# into another empty one. Whole processes, from launch to exit, on this
# machine's disk; runs alternate between the command and its anchor, and each
# figure is the median.
#
# The PostgreSQL server is one the script starts itself and stops at the end:
# a throwaway cluster (initdb) in the temporary folder, on a Unix socket only,
# trust authentication, the server's default settings otherwise (fsync on,
# synchronous_commit on, shared_buffers 128 MB), run as nobody under root.
# Each run's target database is dropped and made again before it, untimed.
#   bench/record_backup_pair.sh BUILD [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
registro=$build/src/app/densilab-registro
command -v sqlite3 >/dev/null || { echo "sqlite3 missing: run scripts/setup.sh" >&2; exit 1; }
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
[ -x "$bindir/initdb" ] || { echo "PostgreSQL's server missing: run scripts/setup.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/densilab-backup-bench.XXXXXX)
as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
stop_server() { [ -f "$work/pg/data/postmaster.pid" ] && as_owner "$bindir/pg_ctl" -D "$work/pg/data" -m fast stop >/dev/null 2>&1 || true; }
trap 'stop_server; rm -rf "$work"' EXIT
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
    if [ -n "${pg:-}" ]; then
      for db in copia ancla; do
        "$bindir/dropdb" -h "$socket" -p $port -U densilab --if-exists "$db" 2>/dev/null
        "$bindir/createdb" -h "$socket" -p $port -U densilab "$db"
      done
    fi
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

# The server, its source database (the record copied once) and the anchor's
# tools from the same installation.
port=54339
mkdir -p "$work/pg/data" "$work/pg/socket"
chmod 755 "$work" "$work/pg"
[ "$(id -u)" -eq 0 ] && chown nobody "$work/pg/data" "$work/pg/socket"
as_owner "$bindir/initdb" -D "$work/pg/data" -U densilab --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
as_owner "$bindir/pg_ctl" -D "$work/pg/data" -l "$work/pg/socket/server.log" -w -t 60 \
  -o "-c listen_addresses='' -c unix_socket_directories='$work/pg/socket' -p $port" start >/dev/null
socket=$work/pg/socket
url() { echo "postgresql://densilab@$(printf '%s' "$socket" | sed 's#/#%2F#g'):$port/$1"; }
"$bindir/createdb" -h "$socket" -p $port -U densilab origen
"$registro" --db "$work/r.sqlite" copy --to "$(url origen)" >/dev/null
pg=1
pair "copy --to PostgreSQL" "'$registro' --db '$work/r.sqlite' copy --to '$(url copia)'" \
     "set -o pipefail; '$bindir/pg_dump' -h '$socket' -p $port -U densilab origen | '$bindir/psql' -q -h '$socket' -p $port -U densilab -v ON_ERROR_STOP=1 ancla"
