#!/usr/bin/env bash
# Configures and builds the program and its tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# A compiler cache, when a developer's machine has one, makes rebuilds of unchanged files cheap.
# Its preprocessor mode only: the direct mode misses a header that __has_include finds later.
# CI builds without it.
LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if [ -z "${CI:-}" ] && command -v ccache >/dev/null 2>&1; then
  export CCACHE_NODIRECT=1
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build build -j "$(nproc)"
