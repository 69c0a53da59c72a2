#!/usr/bin/env bash
# Times the desktop game's frames at 720x1280 under a virtual X server (Mesa's software
# renderer unless a GPU is there): the main menu, then a match started with --auto-start.
# Builds the release preset first. FRAMES (default 600) sets how many frames each run counts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
frames="${FRAMES:-600}"

cmake --preset release >/dev/null
cmake --build build/release --target ringpaw -j"$(nproc)" >/dev/null

command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (scripts/install-deps.sh)"; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# The screen is taller than the window, so the window opens at its full 720x1280.
run() {
  SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" xvfb-run -a -s "-screen 0 1600x1440x24 -nolisten tcp" \
    ./build/release/src/app/ringpaw play --data-dir "$data" --frame-stats "$frames" "$@" |
    tail -n 1
}

# The menu once it is up; the match once the cats are released (about 6 s after start).
echo "menu:  $(run --frame-stats-after 3)"
echo "match: $(run --auto-start --frame-stats-after 8)"
