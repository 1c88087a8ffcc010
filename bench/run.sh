#!/usr/bin/env bash
# Builds what the benchmarks need (the packages, the optimised build and the target
# "benchmarks"), then runs every benchmark once and prints their figures. The goal lines begin
# with their label and end with the figure ("P1 exchange ratio: 1.21"); the lines around them say
# what went into it. Figures are taken side by side in one run: on a busy machine they vary, the
# ratios less so.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
stage packages install_packages
stage build build_project
stage "benchmark build" cmake --build "$build" -j"$jobs" --target benchmarks
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
run_benchmarks() {
  local source bench
  for source in "$here"/bench/bench_*.cpp; do
    bench=$(basename "$source" .cpp)
    echo "== $bench"
    "$build/bench/$bench"
    echo
  done
}
stage benchmarks run_benchmarks
