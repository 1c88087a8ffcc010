# Sourced by full_test.sh and fuzz.sh: how the sanitizer builds' programs report. Every finding ends
# the program with an error; the suppressions (tests/sanitizers/) hold only what the libraries
# outside the project do, each entry with its reason.
sanitizers="$here/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$sanitizers/ubsan.supp"
# The ThreadSanitizer build (full_test.sh): a race ends the program at once with its report.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$sanitizers/tsan.supp"
ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14 || true)
export ASAN_SYMBOLIZER_PATH
[ -z "$ASAN_SYMBOLIZER_PATH" ] || TSAN_OPTIONS+=":external_symbolizer_path=$ASAN_SYMBOLIZER_PATH"
