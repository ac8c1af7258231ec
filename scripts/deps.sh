#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
PKGS=(qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libfreexl-dev libzint-dev libsodium-dev
      mdbtools mdbtools-dev libglib2.0-dev cmake ninja-build pkgconf g++ fonts-dejavu-core poppler-utils
      python3-xlwt xauth qt6-translations-l10n libcups2-dev cups-daemon cups-client)
# Decoding the bars of rendered label sheets in the tests.
PKGS+=(zbar-tools)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
