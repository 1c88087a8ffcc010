#!/usr/bin/env bash
# The full run (.ci/run calls this): the quick loop of test.sh and the benchmarks built, then the
# program and the tests built again with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize) and every test run there, then the threaded tests built and run with
# ThreadSanitizer (build/tsan), then a short run of every fuzz target (scripts/fuzz.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
quick_stages
# Only bench/run.sh runs the benchmarks; built here, they keep compiling with the code they time.
stage "benchmark build" cmake --build "$build" -j"$jobs" --target benchmarks
# A short load on the middle-server stand-in: many handhelds' conflicting commits, then the stock
# invariants of its database (a broken one fails the run).
stage "server load" "$build/bench/bench_middle_load" --quick

# Debug with -O1, the level AddressSanitizer is made for: assertions stay on, and the tests and
# the fuzz targets run several times faster than at -O0.
sanitize="$build/sanitize"
stage "sanitizer build" build_tree "$sanitize" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DMARVOLT_SANITIZE=ON
source "$here/scripts/sanitizer_env.sh"
stage "sanitizer tests" run_tests "$sanitize" 600

# ThreadSanitizer, in a build of its own (it cannot share one with AddressSanitizer), for the
# tests whose code crosses threads: the framework and settings screens (tests/shell), the
# exchanges and downloads (tests/client) and the work screens (tests/screens). Only their
# programs are built, Debug at -O1 as above, with line tables only: enough for the reports'
# stacks, and quicker to compile and link than full debug information.
tsan="$build/tsan"
tsan_tests=()
for source in "$here"/tests/{shell,client,screens}/test_*.cpp; do tsan_tests+=("$(basename "$source" .cpp)"); done
tsan_build() {
  configure_tree "$tsan" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DMARVOLT_TSAN=ON
  cmake --build "$tsan" -j"$jobs" --target "${tsan_tests[@]}"
}
stage "thread sanitizer build" tsan_build
# A race fails its test, and the stage; the fuzz stage still runs, and the run fails at the end.
tsan_status=0
stage "thread sanitizer tests" run_tests "$tsan" 600 -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$" || tsan_status=$?

stage fuzz "$here/scripts/fuzz.sh" 30
exit "$tsan_status"
