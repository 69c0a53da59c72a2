#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang and libFuzzer, with the address and
# undefined-behaviour sanitizers) and runs every target at once for SECONDS each (default 60).
#   scripts/fuzz.sh            # 60 s each, as CI does
#   scripts/fuzz.sh 3600       # an hour each
#   scripts/fuzz.sh 600 content  # only the named targets
# New inputs the fuzzers find are kept in build/fuzz/corpus/<target>/ (the seeds in
# fuzz/corpus/ are only read); a crash leaves its input in build/fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(content saved_records driver_lines text_numbers_dates)

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}"

mkdir -p build/fuzz/crashes
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  build/fuzz/fuzz/"${t}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/${t}-" \
    "build/fuzz/corpus/$t" "fuzz/corpus/$t" > "build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/${targets[$i]}.log" || true)"
  else
    status=1
    echo "fuzz ${targets[$i]} FAILED; its log:"
    tail -n 60 "build/fuzz/${targets[$i]}.log"
  fi
done
exit $status
