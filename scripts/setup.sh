#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, then configures and
# builds. Safe to run again: installed packages are skipped and the build is incremental.
set -euo pipefail
source "$(dirname "$0")/common.sh"
stage packages install_packages
stage build build_project
