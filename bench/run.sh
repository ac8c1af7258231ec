#!/usr/bin/env bash
# Every benchmark, built in Release and run one after the other, its figures printed with the
# machine's load before each (run it on a quiet machine for figures to compare):
#
#   bash bench/run.sh [BENCHMARK ...]
#
# With no names it runs them all (bench/*/bench_*.cpp); otherwise only those named (bench_banks
# bench_books ...). The Release build goes to build-bench/ (BENCH_BUILD changes it). The books of
# ten years are generated once, on first use, into $OTICA_BENCH_DADOS (default: a folder under
# the system's temporary one), which later runs reuse; generating takes several minutes and a few
# GB of disk. The figures also go to bench-figures-<date>.txt in the current folder.
#
# Environment: BENCH_BUILD (build folder), BENCH_BUILD_TYPE (default Release), BENCH_JOBS (build
# jobs, default all processors),
# BENCH_ARGS_<name> (arguments for one benchmark, e.g. BENCH_ARGS_bench_salesave="21").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
jobs="${BENCH_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

if (($#)); then
  names=("$@")
else
  mapfile -t names < <(cd "$root/bench" && ls */bench_*.cpp | xargs -n1 basename | sed 's/\.cpp$//' | sort)
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BENCH_BUILD_TYPE:-Release}" -DOTICA_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${names[@]}"

out="bench-figures-$(date +%Y-%m-%d-%H%M).txt"
{
  echo "commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) processors, $(date)"
  for name in "${names[@]}"; do
    bin=$(find "$build/bench" -type f -name "$name" -perm -u+x | head -n1)
    if [[ -z "$bin" ]]; then
      echo "== $name: not built"
      continue
    fi
    var="BENCH_ARGS_$name"
    echo
    echo "== $name (load $(cut -d' ' -f1-3 /proc/loadavg), $(date +%H:%M:%S))"
    start=$(date +%s)
    # shellcheck disable=SC2086
    "$bin" ${!var:-} || echo "== $name ended with status $?"
    echo "== $name took $(( $(date +%s) - start )) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
  done
} 2>&1 | tee "$out"
echo "figures written to $out"
