#!/usr/bin/env bash
# A throwaway PostgreSQL server for the record's tests, on a Unix socket in a
# temporary folder, with no TCP port:
#   postgres_cluster.sh start URL_FILE   writes postgresql://densilab@SOCKET:PORT/ to URL_FILE
#   postgres_cluster.sh stop URL_FILE    stops it and removes its folder
# As root it runs as the unprivileged user nobody, as PostgreSQL requires.
set -euo pipefail
action=$1
url_file=$2
port=54329

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup.sh installs postgresql)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    folder=$(mktemp -d /tmp/densilab-pg.XXXXXX)
    chmod 755 "$folder"
    mkdir "$folder/data" "$folder/socket"
    [ "$(id -u)" -eq 0 ] && chown nobody "$folder/data" "$folder/socket"
    as_owner "$bindir/initdb" -D "$folder/data" -U densilab --auth=trust -E UTF8 --locale=C.UTF-8 \
      >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/socket/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$folder/socket' -p $port -c fsync=off" \
      start >/dev/null || { cat "$folder/socket/server.log" >&2; exit 1; }
    socket=$(printf '%s' "$folder/socket" | sed 's#/#%2F#g')
    echo "$folder" >"$url_file.folder"
    echo "postgresql://densilab@$socket:$port/" >"$url_file"
    echo "PostgreSQL for the tests at $folder/socket"
    ;;
  stop)
    [ -f "$url_file.folder" ] || exit 0
    folder=$(cat "$url_file.folder")
    as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder" "$url_file" "$url_file.folder"
    ;;
  *)
    echo "usage: $0 start|stop URL_FILE" >&2
    exit 2
    ;;
esac
