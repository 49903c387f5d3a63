#!/usr/bin/env bash
# Installs, with apt-get, whatever Densilab and densilab-registro need to build
# and test that this machine does not have yet (PostgreSQL's server is for the
# record's tests, which start a throwaway one). A second run finds everything
# and installs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev  # qt6-base-dev brings Qt Print Support and its CUPS plugin (libqt6printsupport6)
  libqt6sql6-sqlite libqt6sql6-psql postgresql qt6-charts-dev libqt6opengl6-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 libsqlite3-dev libpq-dev
  xvfb xauth xdotool x11-utils
  fonts-liberation2 qt6-translations-l10n
  poppler-utils  # pdftotext: the report tests read its text back
  openssl  # the certificates of the record tests' encrypted PostgreSQL server
  lintian  # .ci/run checks the Debian package with it
  man-db desktop-file-utils  # the manual pages' and desktop entries' tests
)
# Extra tools for CI: the clang runtime for fuzzing; LibreOffice Calc, which
# opens the exported CSV in its test (skipped, with the reason, without it).
if [ "${DENSILAB_CI_TOOLS:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev libreoffice-calc-nogui)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
