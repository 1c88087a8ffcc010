#!/usr/bin/env bash
# How long a work screen takes to compile against a small form of the same Qt widgets
# (bench/compile_ratio_form.cpp), each compiled with the screen's own command line from the
# optimised build: once as the build compiles it (with the precompiled header) and once without
# it. Prints the median and the slowest screen's time over the form's, goal ≤ 1.5.
#
#   bash bench/compile_ratio.sh            every work screen (about five minutes)
#   bash bench/compile_ratio.sh 6          the first six screens only
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
stage packages install_packages
stage build build_project
limit="${1:-0}"
export CCACHE_DISABLE=1  # the compiler itself, every time
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; report_stages' EXIT

# The exact command that compiles object $1 in the build, writing to $scratch/out.o instead.
command_of() { ninja -C "$build" -t commands "$1" | tail -n 1 | sed -E "s| -o [^ ]+| -o $scratch/out.o|"; }
milliseconds_of() {
  local start end
  start=$(date +%s%N)
  (cd "$build" && eval "$1") >/dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 ))"
}
# The fastest of three: the yardstick is timed as well as it can be.
best_of_three() {
  local best="" t
  for _ in 1 2 3; do
    t=$(milliseconds_of "$1")
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

mapfile -t screens < <(cd "$here/src" && ls screens/*/frm_*.cpp)
[ "$limit" -gt 0 ] && screens=("${screens[@]:0:$limit}")
form="$here/bench/compile_ratio_form.cpp"

measure() {
  local mode=$1 times=() screen object command form_ms t
  for screen in "${screens[@]}"; do
    object="src/CMakeFiles/marvolt_shell.dir/$screen.o"
    command=$(command_of "$object")
    [ "$mode" = "with" ] || command=$(sed -E 's| -include [^ ]+cmake_pch.hxx||; s| -Winvalid-pch||' <<<"$command")
    t=$(milliseconds_of "$command")
    times+=("$t")
    echo "  $screen: $t ms"
  done
  form_ms=$(best_of_three "${command//$here\/src\/$screen/$form}")
  mapfile -t times < <(printf '%s\n' "${times[@]}" | sort -n)
  local median=${times[$(( ${#times[@]} / 2 ))]} slowest=${times[-1]}
  echo "  small form: $form_ms ms"
  echo "Compile ratio $mode precompiled header, median screen: $(ratio "$median" "$form_ms")"
  echo "Compile ratio $mode precompiled header, slowest screen: $(ratio "$slowest" "$form_ms")"
}
stage "with the precompiled header" measure with
stage "without it" measure without
