#!/usr/bin/env bash
# The programs carry Debian's hardening, as lintian and hardening-check read
# it from the binaries: position-independent, read-only relocations bound at
# start, the stack protector, and checked string functions (densilab-registro
# has calls whose sizes are known; see data/densilab.lintian-overrides), and
# so does the part of densilab-registro it loads for its window and report.
# Usage: hardening_test.sh DENSILAB DENSILAB_REGISTRO GUI_PART
set -uo pipefail
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v readelf >/dev/null || { echo "SKIP: readelf (binutils) is not installed"; exit 77; }
for program in "$@"; do
  name=$(basename "$program")
  readelf -hW "$program" | grep -qE 'Type: +DYN' || fail "$name is not position-independent"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || fail "$name has no read-only relocations"
  readelf -dW "$program" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fail "$name is not bound at start"
  symbols=$(readelf -sW --dyn-syms "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
done
grep -qE '__[a-z]+_chk' <<<"$(readelf -sW --dyn-syms "$2")" || fail "$(basename "$2") has no checked functions"
[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
