#!/usr/bin/env bash
# Both programs as a user starts them: --version prints the package's
# version, densilab --help its usage, and without a display (no DISPLAY, no
# WAYLAND_DISPLAY, no platform chosen) each says so on one Spanish line and
# exits 4 instead of Qt's English abort.
# Usage: program_start_test.sh DENSILAB DENSILAB_REGISTRO VERSION
set -uo pipefail
densilab=$1 registro=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs PROGRAM ARGS... with no display and no platform; sets code, out, err.
run_bare() {
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR HOME="$work" \
    "$@" >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}

for program in "$densilab" "$registro"; do
  name=$(basename "$program")
  run_bare "$program" --version
  [ "$code" -eq 0 ] || fail "$name --version: exit $code ($err)"
  [ "$out" = "$name $version" ] || fail "$name --version printed «$out», not «$name $version»"
  [ -z "$err" ] || fail "$name --version wrote on stderr: $err"

  run_bare "$program"
  [ "$code" -eq 4 ] || fail "$name without a display: exit $code, not 4 ($err)"
  [ -z "$out" ] || fail "$name without a display wrote on stdout: $out"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name without a display: not one line: $err"
  [[ $err == "$name: "*"necesita una pantalla (DISPLAY o WAYLAND_DISPLAY)"*"$name --help"* ]] ||
    fail "$name without a display said: $err"
done

# A chosen platform that needs a display it lacks is named the same way.
run_bare env QT_QPA_PLATFORM=xcb "$densilab"
[ "$code" -eq 4 ] || fail "densilab on xcb without DISPLAY: exit $code ($err)"

for help in --help -h; do
  run_bare "$densilab" "$help"
  [ "$code" -eq 0 ] || fail "densilab $help: exit $code ($err)"
  [[ $out == "Uso: densilab "* ]] || fail "densilab $help does not start with its usage: $out"
  for word in --version -platform "necesita una pantalla" "Códigos de salida"; do
    [[ $out == *"$word"* ]] || fail "densilab $help does not mention «$word»"
  done
  [ -z "$err" ] || fail "densilab $help wrote on stderr: $err"
done

# The record's help names --version.
run_bare "$registro" --help
[[ $out == *"densilab-registro --version"* ]] || fail "densilab-registro --help does not name --version"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
