#!/usr/bin/env bash
# Builds the library, the clients, the tools and the benchmarks and runs the
# tests that need no test program: the test of the installed library, the
# example clients and the generated files; then builds the Windows library
# and runs its tests under wine (scripts/windows.sh); then builds the library
# and the test programs with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanbuild.sh) and runs every test there,
# each in a process of its own, and each test program once whole; then
# fuzzes, with the fuzz targets of that build, the open of corrupted
# databases for 10,000 inputs and the flash exports for 1,000, each from a
# fixed seed (scripts/fuzz.sh). The test programs are compiled once, in the
# sanitizer build. Each stage prints the wall and CPU time it took as it
# ends, and all of them again at the end, under a line naming the processor
# and the number of processors they were taken on.
#
#   BUILD_DIR       the build (default build)
#   ASAN_BUILD_DIR  the sanitizer build (default <build>-asan)
# The builds compile through ccache when it is installed; CCACHE_DISABLE=1
# turns it off.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export BUILD_DIR=${BUILD_DIR:-$root/build}
export ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-$BUILD_DIR-asan}

# The CPU seconds (user and system) of this shell's finished children, in
# CPU: `times` is asked in this shell itself (in a subshell it would count
# the subshell's children only).
timesfile=$(mktemp)
trap 'rm -f "$timesfile"' EXIT
childcpu() {
  times >"$timesfile"
  CPU=$(awk 'NR == 2 {split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2] + s[1] * 60 + s[2]}' \
    "$timesfile")
}
stages=()
stage() {
  local name=$1 start=$SECONDS before
  shift
  childcpu
  before=$CPU
  "$@"
  childcpu
  stages+=("$(awk -v n="$name" -v w=$((SECONDS - start)) -v a="$before" -v b="$CPU" \
    'BEGIN {printf "stage %-16s %6d s wall %8.0f s CPU", n, w, b - a}')")
  echo "${stages[-1]}"
}

machine="stages on $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo), nproc $jobs"
echo "$machine"

linuxtests() { (cd "$BUILD_DIR" && ctest --output-on-failure -j "$jobs" --timeout 600); }
sanitizertests() {
  (cd "$ASAN_BUILD_DIR" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 1800)
}

total=$SECONDS
export MEVLON_TEST_PROGRAMS=OFF
stage build bash "$root/scripts/build.sh"
stage tests linuxtests
stage windows bash "$root/scripts/windows.sh"
stage sanitizer-build bash "$root/scripts/sanbuild.sh"
stage sanitizer-tests sanitizertests
stage fuzz bash "$root/scripts/fuzz.sh"
printf '%s\n' "$machine" "${stages[@]}"
childcpu
awk -v w=$((SECONDS - total)) -v c="$CPU" 'BEGIN {printf "stage %-16s %6d s wall %8.0f s CPU\n", "all", w, c}'
