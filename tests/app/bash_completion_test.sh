#!/usr/bin/env bash
# densilab-registro's bash completion, sourced into bash and called as bash
# calls it (COMP_WORDS, COMP_CWORD): every command the program's --help lists,
# every word and option each COMMAND --help lists, and an option's value
# never taken for the command.
# Usage: bash_completion_test.sh DENSILAB_REGISTRO COMPLETION_FILE
set -uo pipefail
program=$1
. "$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The completions of a line whose last word is the one being completed, one
# per line, sorted; run as in an interactive shell (no -e, no -u).
completions() {
  COMP_WORDS=("$program" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  set +u
  _densilab_registro
  set -u
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u
}
# Each word of the second list is among the first.
expect_all() {
  local what=$1 got=$2 wanted=$3 missing
  missing=$(comm -13 <(echo "$got") <(echo "$wanted" | sort -u) | tr '\n' ' ')
  [ -z "${missing// /}" ] || fail "$what: missing $missing (got: $(echo $got))"
}
expect_exactly() {
  [ "$(echo $2)" = "$(echo $3)" ] || fail "$1: got «$(echo $2)», expected «$(echo $3)»"
}

help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
commands=$(sed -n '/^Órdenes:$/,/^$/p' <<<"$help" | grep -oE '^  [a-z]+' | sed 's/ //g' | sort -u)
[ -n "$commands" ] || fail "no commands found in --help"
expect_exactly "the commands" "$(completions '')" "$commands"
expect_exactly "commands from st" "$(completions st)" "$(grep '^st' <<<"$commands")"
expect_exactly "options before a command" "$(completions --)" "$(printf '%s\n' --db --help --version)"

for command in $commands; do
  command_help=$("$program" "$command" --help) || fail "$command --help failed"
  expect_all "options of $command" "$(completions "$command" --)" \
             "$(grep -oE -- '--[a-z][a-z-]*' <<<"$command_help")"
  words=$(grep -oE "^  $command [a-z][a-z|-]*" <<<"$command_help" | sed 's/.* //' | tr '|' '\n' | sort -u)
  [ -z "$words" ] || expect_exactly "words of $command" "$(completions "$command" '')" "$words"
done

# Options may come before the command, with their values.
expect_exactly "after --processor P" "$(completions --processor 'Sala 1' st)" "$(printf '%s\n' status strips)"
expect_exactly "after --db FILE" "$(completions --db status rep)" report
expect_all "baseline set's options" "$(completions baseline set --processor P --s)" \
           "$(printf '%s\n' --strips --suggested)"
# An option given is not offered again; an option's value is left to file names.
[[ $(completions status --processor P --) != *--processor* ]] || fail "--processor offered twice"
expect_exactly "the value of --csv" "$(completions export --csv '')" ""
expect_exactly "a file to import" "$(completions import --processor P '')" ""

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
