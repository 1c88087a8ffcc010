#!/usr/bin/env bash
# All set-up, the build, then every test through CTest. Then the same tests built again with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, in build/sanitize; the benchmarks are
# left out), and a short run of every fuzz target (scripts/fuzz.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build="${MARVOLT_BUILD_DIR:-$here/build}"
(cd "$build" && ctest --output-on-failure -j2 --timeout 300)

# Debug with -O1, the level AddressSanitizer is made for: assertions stay on, and the tests and
# the fuzz targets run several times faster than at -O0.
sanitize="$build/sanitize"
cmake -S "$here" -B "$sanitize" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DMARVOLT_SANITIZE=ON -DMARVOLT_BENCH=OFF >/dev/null
cmake --build "$sanitize" -j"${MARVOLT_JOBS:-2}"
source "$here/scripts/sanitizer_env.sh"
(cd "$sanitize" && ctest --output-on-failure -j2 --timeout 600)
"$here/scripts/fuzz.sh" 30
