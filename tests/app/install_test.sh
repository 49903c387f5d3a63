#!/usr/bin/env bash
# What the package installs, from the build tree into a scratch prefix: the
# programs, the desktop entries (valid, with the words a user searches for),
# the icons, the manual pages, the bash completion where bash-completion
# looks for it, and the changelog whose version is the project's.
# Usage: install_test.sh BUILD_DIR VERSION DEBIAN_RELEASE
set -uo pipefail
build=$1 version=$2 release=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for file in bin/densilab bin/densilab-registro \
            share/applications/densilab.desktop share/applications/densilab-registro.desktop \
            share/icons/hicolor/48x48/apps/densilab.png share/icons/hicolor/48x48/apps/densilab-registro.png \
            share/man/man1/densilab.1.gz share/man/man1/densilab-registro.1.gz \
            share/bash-completion/completions/densilab-registro \
            share/doc/densilab/copyright share/doc/densilab/changelog.Debian.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done

for entry in "$prefix"/share/applications/*.desktop; do
  name=$(basename "$entry")
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$name: $report"
    [ -z "$report" ] || fail "$name: $report"
  else
    echo "SKIP ($name): desktop-file-validate is not installed"
  fi
  keywords=$(grep '^Keywords=' "$entry")
  for word in sensitometría revelado procesadora densitometría; do
    [[ $keywords == *"$word"* ]] || fail "$name: no «$word» among its Keywords"
  done
done

top=$(zcat "$prefix/share/doc/densilab/changelog.Debian.gz" | head -n 1)
[[ $top == "densilab ($version-$release) "* ]] || fail "changelog's top entry «$top» is not $version-$release"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
