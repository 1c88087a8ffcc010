# Sourced by the scripts in this folder: the Debian packages the build, the program and the tests
# need, the build itself, and the stage clock that says how long each stage of a script took.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${MARVOLT_BUILD_DIR:-$here/build}"
jobs="${MARVOLT_JOBS:-2}"

packages=(
  build-essential cmake ninja-build
  # keeps compiled objects between builds and clones (used by CMake when installed)
  ccache
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite libxkbcommon-dev
  rapidjson-dev
  # the middle-server stand-in (tools/middle-server) calls SQLite directly for its own SQL functions,
  # libsodium for its Argon2id password hashes (found with pkg-config), and OpenSSL's PBKDF2 to
  # check the hashes older databases hold
  libsqlite3-dev libsodium-dev pkg-config libssl-dev
  # audio back end of Qt Multimedia on Linux
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # captions in Korean and Vietnamese, and the emoji on buttons
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  # the sanitizer builds and the fuzz targets (scripts/full_test.sh, scripts/fuzz.sh): clang, its
  # sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports
  clang-14 libclang-rt-14-dev llvm-14
  # the one layout of the C++ sources (.clang-format), checked by the quick loop
  clang-format-14
)

# Installs what is missing (as root, or with sudo); installed packages are skipped.
install_packages() {
  local missing=() p sudo_cmd=""
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_tree DIR [CMAKE ARGUMENTS...]: configures DIR with Ninja. A folder configured by another
# generator is configured afresh, keeping what else it holds (the demo's plant and profile live in
# the build folder).
configure_tree() {
  local dir=$1
  shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
}

# build_tree DIR [CMAKE ARGUMENTS...]: configures DIR and builds the default targets (incremental).
build_tree() {
  configure_tree "$@"
  cmake --build "$1" -j"$jobs"
}

# The program, the tests and the tools, optimised with debug information.
build_project() { build_tree "$build" -DCMAKE_BUILD_TYPE="${MARVOLT_BUILD_TYPE:-RelWithDebInfo}"; }

# The CTest tests of a build folder, headless: run_tests DIR TIMEOUT_SECONDS [CTEST ARGUMENTS...]
# (every test unless the arguments choose some).
run_tests() { (cd "$1" && ctest --output-on-failure -j"$jobs" --timeout "$2" "${@:3}"); }

# The C++ sources in the layout .clang-format gives them: names the files that differ and fails
# when there are any. scripts/format.sh applies the layout.
cpp_sources() { (cd "$here" && find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print | sort); }
check_format() {
  local file bad=()
  while read -r file; do
    clang-format-14 --dry-run --Werror "$here/$file" 2>/dev/null || bad+=("$file")
  done < <(cpp_sources)
  [ ${#bad[@]} -eq 0 ] && return 0
  echo "not in the layout of .clang-format (scripts/format.sh applies it):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  return 1
}

# The quick loop (scripts/test.sh), which the full run begins with.
quick_stages() {
  stage packages install_packages
  stage format check_format
  stage build build_project
  stage tests run_tests "$build" 300
}

# stage NAME COMMAND...: runs one stage and says how long it took; the last line of the script's
# output lists every stage's time, also when a stage failed.
stage_times=()
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  stage_times+=("$name $((SECONDS - start)) s")
  echo "== $name: $((SECONDS - start)) s"
  return "$status"
}
report_stages() {
  local line="" entry
  for entry in "${stage_times[@]}"; do line+="${line:+, }$entry"; done
  [ -z "$line" ] || echo "stage times: $line"
}
trap report_stages EXIT
