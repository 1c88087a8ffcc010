#!/usr/bin/env bash
# All set-up, then the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
build="${MARVOLT_BUILD_DIR:-$here/build}"
exec "$build/src/marvolt" "$@"
