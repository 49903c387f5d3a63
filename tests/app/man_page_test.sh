#!/usr/bin/env bash
# The manual pages: every accent shows whole under C.UTF-8 and a Spanish
# locale, through man and through groff without preconv; groff finds every
# special character; the pages carry the program's version; and
# densilab-registro's page names the same commands and options as its help.
# Usage: man_page_test.sh DENSILAB_REGISTRO DATA_DIR VERSION
set -uo pipefail
registro=$1 data=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

declare -A words=(
  [densilab.1]="Órdenes DESCRIPCIÓN característica índices sensitométrica película cuña línea código"
  [densilab-registro.1]="Órdenes DESCRIPCIÓN procesadoras sensitométricas atención índice «apartada: antiguo» NÚMERO Añade DÍAS VÉASE"
)

# Whole words in a rendering, and nothing garbled: no replacement mark, no
# UTF-8 read as Latin-1, no question mark (the pages have none).
check_rendering() {
  local what=$1 page=$2 text=$3 word
  for word in ${words[$page]}; do
    grep -qF -- "$word" <<<"$text" || fail "$page, $what: «$word» is not shown whole"
  done
  if grep -nE $'\xef\xbf\xbd|\xc3[\x80-\xbf]\xc2|\\?' <<<"$text" | head -3 | grep .; then
    fail "$page, $what: garbled characters"
  fi
}

# A Spanish UTF-8 locale: the system's, else one built here from glibc's
# sources (no root needed); without either, those cases are skipped.
spanish=
if locale -a 2>/dev/null | grep -qiE '^es_ES\.utf-?8$'; then
  spanish=es_ES.UTF-8
elif command -v localedef >/dev/null && localedef -i es_ES -f UTF-8 "$work/es_ES.UTF-8" 2>/dev/null; then
  export LOCPATH=$work spanish=es_ES.UTF-8
else
  echo "SKIP (es_ES.UTF-8): the locale is not installed and localedef cannot build it"
fi

for page in densilab.1 densilab-registro.1; do
  source=$data/$page
  [ "$(head -n 1 "$source")" = '.\" -*- coding: UTF-8 -*-' ] || fail "$page: no coding line first"
  # Text as groff's special characters, so no roff depends on the input
  # encoding; comments may say what the escapes are.
  if grep -v '^\.\\"' "$source" | LC_ALL=C grep -nP '[^\x00-\x7F]' | head -3 | grep .; then
    fail "$page: a character outside ASCII outside a comment"
  fi
  warnings=$(groff -man -Tutf8 -ww -z "$source" 2>&1)
  [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
  grep -q "^\.TH .* \"densilab $version\" " "$source" || fail "$page: .TH does not name densilab $version"

  check_rendering "groff without preconv" "$page" "$(groff -man -Tutf8 "$source" 2>/dev/null | col -b)"
  for lang in C.UTF-8 $spanish; do
    check_rendering "man under $lang" "$page" \
      "$(env -u LC_ALL -u LANGUAGE LANG=$lang MANWIDTH=80 man -l "$source" 2>/dev/null | col -b)"
  done
done

# The page and the help name the same commands and options: the help's
# commands are the two-space lines under "Órdenes:", its options every
# --word of the help and of each command's help; the page's commands the
# .B lines under ÓRDENES, its options every \-\-word.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$registro" --help)
help_commands=$(sed -n '/^Órdenes:$/,/^$/p' <<<"$help" | grep -oE '^  [a-z]+' | sed 's/ //g' | sort -u)
[ -n "$help_commands" ] || fail "no commands found in densilab-registro --help"
help_options=$( { echo "$help"; for c in $help_commands; do "$registro" "$c" --help; done; } |
               grep -oE -- '--[a-z][a-z-]*' | sort -u)
page=$data/densilab-registro.1
page_commands=$(sed -n '/^\.SH \\\[.O\]RDENES$/,/^\.SH /p' "$page" | grep -A1 '^\.TP$' |
                grep -oE '^\.B [a-z]+' | sed 's/^\.B //' | sort -u)
page_options=$(sed 's/\\-/-/g' "$page" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$page_commands" ] || fail "no commands found in the page's ÓRDENES"
compare() {
  local what=$1 help_list=$2 page_list=$3 only
  only=$(comm -23 <(echo "$help_list") <(echo "$page_list") | tr '\n' ' ')
  [ -z "${only// /}" ] || fail "$what in --help but not in the page: $only"
  only=$(comm -13 <(echo "$help_list") <(echo "$page_list") | tr '\n' ' ')
  [ -z "${only// /}" ] || fail "$what in the page but not in --help: $only"
}
compare commands "$help_commands" "$page_commands"
compare options "$help_options" "$page_options"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
