#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz, one after the other, each for SECONDS (default 30), on
# its seed corpus (tests/fuzz/corpus/<name>/) and what earlier runs found (build/sanitize/fuzz/).
# Fails on a crash, a sanitizer finding, a leak, a time-out or an out-of-memory; the input that
# did it is kept in build/sanitize/fuzz/artifacts/. Needs the sanitizer build that
# scripts/full_test.sh makes.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]        e.g. scripts/fuzz.sh 600 fuzz_answer
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-30}"
shift || true
sanitize="${MARVOLT_BUILD_DIR:-$here/build}/sanitize"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
source "$here/scripts/sanitizer_env.sh"

work="$sanitize/fuzz"
mkdir -p "$work/artifacts"
for target in "${targets[@]}"; do
  program="$sanitize/tests/fuzz/$target"
  [ -x "$program" ] || { echo "fuzz.sh: $program is not built (scripts/full_test.sh builds it)" >&2; exit 1; }
  mkdir -p "$work/$target"
  log="$work/$target.log"
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$target-" "$work/$target" "$here/tests/fuzz/corpus/${target#fuzz_}" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz.sh: $target failed after ${runs:-?} runs (log: $log)" >&2
    exit 1
  fi
  echo "$target: ${runs:-?} runs in $seconds s, corpus $(ls "$work/$target" | wc -l) inputs"
done
