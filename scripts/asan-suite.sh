#!/usr/bin/env bash
# Builds the `asan` preset (AddressSanitizer and UndefinedBehaviorSanitizer, GCC) and runs the
# test suite under it; any sanitizer report fails the run. `.ci/run` calls it; so can you:
#   scripts/asan-suite.sh              # what CI runs
#   scripts/asan-suite.sh -R Drive     # extra ctest arguments narrow the run
# Left out, to keep CI within its time on a two-core machine: the package test (it packs a
# build, not code), the crash loop and the killed-on-the-way-home restarts (both test what the
# store's files hold after SIGKILL, which a sanitizer does not change; they run in `make test`).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
skip_tests='KilledOnTheWayHome\.'

# Headless tests, leak check on.
ctest --test-dir build/asan --output-on-failure -j "$jobs" \
  -LE '^(display|package|crash)$' -E "$skip_tests" "$@"

# Display tests (a real window in Xvfb: SDL, libGL and Mesa's driver), with the address and
# undefined-behaviour checks but no leak check: SDL unloads libGL and Mesa's driver at quit, so
# what those libraries still hold is reported as leaked from an unnamed module, which no
# suppression can tell from ours. The game code they run is leak-checked in the headless tests.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -L '^display$' "$@"
