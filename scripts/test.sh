#!/usr/bin/env bash
# All set-up, the build, then every test through CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build="${MARVOLT_BUILD_DIR:-$here/build}"
cd "$build"
ctest --output-on-failure -j2 --timeout 300
