#!/usr/bin/env bash
# The full run (.ci/run calls this): the quick loop of test.sh and the benchmarks built, then the
# program and the tests built again with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize) and every test run there, then a short run of every fuzz target
# (scripts/fuzz.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
quick_stages
# Only bench/run.sh runs the benchmarks; built here, they keep compiling with the code they time.
stage "benchmark build" cmake --build "$build" -j"$jobs" --target benchmarks

# Debug with -O1, the level AddressSanitizer is made for: assertions stay on, and the tests and
# the fuzz targets run several times faster than at -O0.
sanitize="$build/sanitize"
stage "sanitizer build" build_tree "$sanitize" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DMARVOLT_SANITIZE=ON
source "$here/scripts/sanitizer_env.sh"
stage "sanitizer tests" run_tests "$sanitize" 600
stage fuzz "$here/scripts/fuzz.sh" 30
