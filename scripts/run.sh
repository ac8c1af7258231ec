#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on its data folder
# ($OTICA_PASTA, or the user's application data folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec ./build/app/otica "$@"
