#!/usr/bin/env bash
# The issue-16 figures of bench/README.md:
#   bench/figures.sh [BASELINE_HUESTICK]   (default: build/huestick against itself)
# 1. build/bench/huestick_bench: every per-frame and load figure beside its baseline in one
#    process (Google Benchmark, 5 repetitions interleaved in random order, medians);
# 2. farm-bench: whole runs of the game, A = this build and B = the baseline binary
#    interleaved, medians of 5, for peak memory (max RSS) at 1920x1080;
# 3. the peak memory of every level of the build, drawn, at 1920x1080 (lowest and highest).
set -euo pipefail
cd "$(dirname "$0")/.."
A=build/huestick
B=${1:-$A}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { farm-bench -n 5 --timeout 600 --vs "$2" -- $1 2>&1 | grep -E "wall s|peak MiB|A/B wall"; }
common="--headless --data-dir $tmp/d --size 1920x1080"
echo "== in-process figures"
build/bench/huestick_bench
echo "== prototype level 3 at 1920x1080, 60 drawn frames and a screenshot (A new, B baseline)"
run "$A $common --level 3 --frames 60 --screenshot $tmp/a.png" "$B $common --level 3 --frames 60 --screenshot $tmp/b.png"
for scene in 3 0; do
  echo "== scene $scene at 1920x1080, 60 drawn frames and a screenshot (A new, B baseline)"
  run "$A $common --scene $scene --frames 60 --screenshot $tmp/a.png" "$B $common --scene $scene --frames 60 --screenshot $tmp/b.png"
  echo "== scene $scene at 1920x1080, 60 logic-only frames"
  run "$A $common --scene $scene --frames 60" "$B $common --scene $scene --frames 60"
done
echo "== every level at 1920x1080, 60 drawn frames and a screenshot: peak MiB (lowest, highest)"
levels=$(ls assets/scenes/levels/level*.json | wc -l)
for n in $(seq 1 "$levels"); do
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(sys.argv[1], round(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024, 1))' \
    "$n" $A $common --scene "$n" --frames 60 --screenshot "$tmp/l.png"
done | sort -k2 -n | sed -n '1p;$p'
