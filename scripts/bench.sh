#!/usr/bin/env bash
# Builds the release preset, runs the Godot peer arenas, the benchmarks and the simulator, and
# prints a short table: our match frame beside the raw Bullet + DetourCrowd floors and the
# Godot peers, the service costs, and the simulator's speed on one worker and on every core.
# Extra arguments go to ringpaw_bench (e.g. --benchmark_filter=MatchFrame).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset release
cmake --build build/release --target ringpaw_bench ringpaw -j"$(nproc)"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# The peer: the same arena written for Godot 3, run headless at a fixed 60 fps with 50 Hz
# physics (bench/peers/godot-arena). Debian's godot3-server, installed when missing.
if ! command -v godot3-server >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing godot3-server for the peer benchmark"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    godot3-server >/dev/null
fi
peers=""
echo "== Godot peer arenas =="
for variant in simple ours; do
  for cats in 6 24 100; do
    frames=1200
    [ "$variant" = ours ] && frames=600
    line="$(LC_ALL=C.UTF-8 godot3-server --path bench/peers/godot-arena --fixed-fps 60 -- \
      --cats="$cats" --variant="$variant" --frames="$frames" 2>/dev/null | grep '^godot-arena ' || true)"
    echo "  ${line:-godot-arena $variant $cats: no result}"
    # "godot-arena VARIANT CATS FRAMES MS" -> "VARIANT CATS MS"
    [ -n "$line" ] && peers="$peers$(echo "$line" | awk '{print $2, $3, $5}');"
  done
done

echo
echo "== ringpaw_bench =="
RINGPAW_PEERS="$peers" ./build/release/bench/ringpaw_bench --benchmark_out="$out/bench.json" \
  --benchmark_out_format=json "$@" | tee "$out/bench.txt"

echo
echo "== ringpaw sim --matches 50 --seed 7 --jobs 1 (one core) =="
./build/release/src/app/ringpaw sim --matches 50 --seed 7 --jobs 1 | tee "$out/sim1.txt"
echo
echo "== ringpaw sim --matches 600 --seed 7 (one worker per core) =="
./build/release/src/app/ringpaw sim --matches 600 --seed 7 | tee "$out/simN.txt"

echo
sed -n '/^== Ringpaw benchmark summary ==$/,$p' "$out/bench.txt"
echo "Simulator (targets: >= 1000x real time on one core, >= 10000x on every core):"
echo "  one core:   $(tail -n 1 "$out/sim1.txt")"
echo "  every core: $(tail -n 1 "$out/simN.txt")"
