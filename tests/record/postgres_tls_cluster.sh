#!/usr/bin/env bash
# A throwaway PostgreSQL server that takes only encrypted connections, on
# 127.0.0.1 at a free port, with a certificate for "localhost" signed by a
# certificate authority made here (and a second authority that signed
# nothing, for the refusal):
#   postgres_tls_cluster.sh start INFO_FILE   writes KEY=VALUE lines to INFO_FILE
#   postgres_tls_cluster.sh stop INFO_FILE    stops it and removes its folder
# The user densilab connects without a password; the user clave only with
# its password (scram), which INFO_FILE names for the tests' .pgpass. The
# database "registro" belongs to clave, "cifrado" to densilab.
set -euo pipefail
action=$1
info_file=$2

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "no PostgreSQL server programs under /usr/lib/postgresql (scripts/setup.sh installs postgresql)" >&2
  exit 1
fi
command -v openssl >/dev/null || { echo "no openssl (scripts/setup.sh installs it)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    folder=$(mktemp -d /tmp/densilab-pgtls.XXXXXX)
    chmod 755 "$folder"
    mkdir "$folder/data" "$folder/socket" "$folder/certs"
    certs=$folder/certs
    quiet() { "$@" >>"$folder/openssl.log" 2>&1 || { cat "$folder/openssl.log" >&2; exit 1; }; }
    quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Densilab pruebas CA" \
      -keyout "$certs/ca.key" -out "$certs/ca.crt"
    quiet openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Otra CA" \
      -keyout "$certs/otra-ca.key" -out "$certs/otra-ca.crt"
    quiet openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout "$certs/server.key" -out "$certs/server.csr"
    printf 'subjectAltName=DNS:localhost\n' >"$certs/server.ext"
    quiet openssl x509 -req -in "$certs/server.csr" -CA "$certs/ca.crt" -CAkey "$certs/ca.key" -CAcreateserial \
      -days 2 -extfile "$certs/server.ext" -out "$certs/server.crt"
    [ "$(id -u)" -eq 0 ] && chown nobody "$folder/data" "$folder/socket"
    as_owner "$bindir/initdb" -D "$folder/data" -U densilab --auth=trust -E UTF8 --locale=C.UTF-8 \
      >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    cp "$certs/server.crt" "$certs/server.key" "$folder/data/"
    chmod 600 "$folder/data/server.key"
    [ "$(id -u)" -eq 0 ] && chown nobody "$folder/data/server.crt" "$folder/data/server.key"
    # Only encrypted connections over TCP; the socket is for this script.
    cat >"$folder/data/pg_hba.conf" <<'HBA'
local all all trust
hostssl all densilab 127.0.0.1/32 trust
hostssl all all 127.0.0.1/32 scram-sha-256
HBA
    started=
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
      port=$((20000 + (RANDOM * 7 + attempt) % 40000))
      if as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/socket/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c unix_socket_directories='$folder/socket' -p $port -c fsync=off -c ssl=on" \
        start >/dev/null 2>&1; then
        started=1
        break
      fi
    done
    [ -n "$started" ] || { cat "$folder/socket/server.log" >&2; exit 1; }
    password=$(openssl rand -hex 16)
    psql() { as_owner "$bindir/psql" -h "$folder/socket" -p "$port" -U densilab -d postgres -q -v ON_ERROR_STOP=1 "$@"; }
    psql -c "CREATE ROLE clave LOGIN PASSWORD '$password'" >/dev/null
    psql -c "CREATE DATABASE registro OWNER clave" >/dev/null
    psql -c "CREATE DATABASE cifrado" >/dev/null
    {
      echo "folder=$folder"
      echo "port=$port"
      echo "ca=$certs/ca.crt"
      echo "wrong_ca=$certs/otra-ca.crt"
      echo "password=$password"
    } >"$info_file"
    echo "PostgreSQL with TLS for the tests at 127.0.0.1:$port"
    ;;
  stop)
    [ -f "$info_file" ] || exit 0
    folder=$(sed -n 's/^folder=//p' "$info_file")
    [ -n "$folder" ] && as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    [ -n "$folder" ] && rm -rf "$folder"
    rm -f "$info_file"
    ;;
  *)
    echo "usage: $0 start|stop INFO_FILE" >&2
    exit 2
    ;;
esac
