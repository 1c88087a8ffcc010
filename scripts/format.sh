#!/usr/bin/env bash
# Puts every C++ source into the layout .clang-format gives it (the quick loop checks it).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cpp_sources | (cd "$here" && xargs clang-format-14 -i)
