#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, then configures
# and builds. Safe to run again: installed packages are skipped and the build is incremental.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake
  # keeps compiled objects between builds and clones (used by CMake when installed)
  ccache
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite libxkbcommon-dev
  rapidjson-dev
  # the middle-server stand-in (tools/middle-server) calls SQLite directly for its own SQL function,
  # and OpenSSL's SHA-256 for its password hashes
  libsqlite3-dev libssl-dev
  # audio back end of Qt Multimedia on Linux
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # captions in Korean and Vietnamese, and the emoji on buttons
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  # the sanitizer build and the fuzz targets (scripts/test.sh, scripts/fuzz.sh): clang, its
  # sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build="${MARVOLT_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${MARVOLT_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" -j"${MARVOLT_JOBS:-2}"
