#!/usr/bin/env bash
# The quick loop: all set-up, the build, then every test through CTest (headless).
set -euo pipefail
source "$(dirname "$0")/common.sh"
quick_stages
