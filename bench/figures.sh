#!/usr/bin/env bash
# The issue-16 figures of bench/README.md, from the built game against a baseline build of it:
#   bench/figures.sh [BASELINE_HUESTICK]   (default: build/huestick against itself)
# Whole runs timed by farm-bench, A and B interleaved; per-frame figures are the difference of a
# long and a one-frame run, so the load cancels out.
set -euo pipefail
cd "$(dirname "$0")/.."
A=build/huestick
B=${1:-$A}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { farm-bench -n 5 --timeout 600 --vs "$2" -- $1 2>&1 | grep -E "wall s|peak MiB|A/B wall"; }
common="--headless --data-dir $tmp/d"
echo "== level 3, 300 drawn frames at 1280x720 (A new, B baseline)"
run "$A $common --scene 3 --frames 300 --screenshot $tmp/a.png" "$B $common --scene 3 --frames 300 --screenshot $tmp/b.png"
echo "== level 3 loaded, one frame (load time, peak memory)"
run "$A $common --scene 3 --frames 1" "$B $common --scene 3 --frames 1"
echo "== menu loaded, one frame"
run "$A $common --scene 0 --frames 1" "$B $common --scene 0 --frames 1"
echo "== level 3 at 1920x1080, 60 drawn frames (peak memory)"
run "$A $common --scene 3 --frames 60 --size 1920x1080 --screenshot $tmp/a.png" "$B $common --scene 3 --frames 60 --size 1920x1080 --screenshot $tmp/b.png"
echo "== logic-only replay of level 3: 700 frames against 1 frame (A only)"
run "$A $common --scene 3 --frames 700 --replay tests/replays/level03_keys.txt" "$A $common --scene 3 --frames 1"
echo "== in-process ratios"
build/bench/huestick_bench 60
