#!/usr/bin/env bash
# Opening every screen, this build beside an older one, alternated round by round on one machine:
#   bench/app/run_screens_compare.sh NEW_BIN BASE_BIN [ROUNDS] [RUNS_PER_ROUND]
# Each round runs both binaries, in turn first (RUNS_PER_ROUND openings of every screen each); the
# per-screen figure is the median of the rounds' medians, of the opening thread's CPU time (a
# machine shared with other work disturbs it far less) and, beside it, of the elapsed time. Screens present in both builds are compared; the
# goal is that none opens more than 10 % slower (ratio new/base <= 1.10). Each binary also prints
# its own bare baseline (columns 6-7: a plain window of as many line edits), measured in the same run.
set -euo pipefail
new=$1; base=$2; rounds=${3:-5}; runs=${4:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for r in $(seq 1 "$rounds"); do
  if (( r % 2 )); then
    "$new" "$runs" > "$out/new.$r"; "$base" "$runs" > "$out/base.$r"
  else
    "$base" "$runs" > "$out/base.$r"; "$new" "$runs" > "$out/new.$r"
  fi
done
python3 - "$out" "$rounds" <<'PY'
import sys, statistics, glob
out, rounds = sys.argv[1], int(sys.argv[2])
def load(kind, col):
    per = {}
    for f in glob.glob(f"{out}/{kind}.*"):
        for line in open(f):
            cells = line.rstrip("\n").split("\t")
            per.setdefault(cells[0], []).append(float(cells[col]))
    return {k: statistics.median(v) for k, v in per.items()}
new, base = load("new", 4), load("base", 4)
wnew, wbase = load("new", 1), load("base", 1)
common = sorted(set(new) & set(base))
print(f"{'screen':<16}{'new CPU ms':>11}{'base CPU ms':>12}{'ratio':>8}  goal <= 1.10{'':>4}{'new ms':>9}{'base ms':>9}{'ratio':>7}")
worst = []
for n in common:
    ratio = new[n] / base[n] if base[n] > 0 else float("inf")
    flag = "MET" if ratio <= 1.10 else "NOT MET"
    worst.append((ratio, n))
    print(f"{n:<16}{new[n]:>11.2f}{base[n]:>12.2f}{ratio:>8.2f}  {flag:<16}{wnew[n]:>9.2f}{wbase[n]:>9.2f}{wnew[n] / wbase[n]:>7.2f}")
tn, tb = sum(new[n] for n in common), sum(base[n] for n in common)
twn, twb = sum(wnew[n] for n in common), sum(wbase[n] for n in common)
met = sum(1 for r, _ in worst if r <= 1.10)
print(f"\n{len(common)} screens in both builds; {met} MET, {len(common) - met} NOT MET")
print(f"overall CPU (sum of medians): new {tn:.1f} ms, base {tb:.1f} ms, ratio {tn / tb:.3f}  "
      f"{'MET' if tn / tb <= 1.10 else 'NOT MET'}")
print(f"overall elapsed (sum of medians): new {twn:.1f} ms, base {twb:.1f} ms, ratio {twn / twb:.3f}")
print(f"median of the per-screen ratios: {statistics.median(r for r, _ in worst):.3f}")
print("only in this build: " + ", ".join(sorted(set(new) - set(base))))
PY
