#!/usr/bin/env bash
# Builds what the benchmarks need (scripts/setup.sh: packages and the optimised build), then runs
# every benchmark once and prints their figures. The goal lines begin with their label and end
# with the figure ("P1 exchange ratio: 1.21"); the lines around them say what went into it.
# Figures are taken side by side in one run: on a busy machine they vary, the ratios less so.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build="${MARVOLT_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for source in "$here"/bench/bench_*.cpp; do
  bench=$(basename "$source" .cpp)
  program="$build/bench/$bench"
  echo "== $bench"
  "$program"
  echo
done
