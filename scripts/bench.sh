#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks and a 50-match simulation, and prints a short
# table: our match frame beside the raw Bullet + DetourCrowd floor, the service costs, and the
# simulator's speed. Extra arguments go to ringpaw_bench (e.g. --benchmark_filter=MatchFrame).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset release
cmake --build build/release --target ringpaw_bench ringpaw -j"$(nproc)"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "== ringpaw_bench =="
./build/release/bench/ringpaw_bench --benchmark_out="$out/bench.json" \
  --benchmark_out_format=json "$@" | tee "$out/bench.txt"

echo
echo "== ringpaw sim --matches 50 --seed 7 =="
./build/release/src/app/ringpaw sim --matches 50 --seed 7 --json "$out/sim.json" | tee "$out/sim.txt"

echo
sed -n '/^== Ringpaw benchmark summary ==$/,$p' "$out/bench.txt"
echo "Simulator (50 matches, seed 7; target >= 2000x real time):"
echo "  $(tail -n 1 "$out/sim.txt")"
