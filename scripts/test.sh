#!/usr/bin/env bash
# Builds the library, the client, the tests and the benchmarks and runs
# every test, each in a process of its own and each test program once whole,
# and the test of the installed library; then builds the Windows library and
# runs its tests under wine (scripts/windows.sh); then builds the tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs each test program
# whole once; then fuzzes the open of corrupted databases for 10,000 inputs
# and the flash exports for 1,000, each from a fixed seed.
#
#   BUILD_DIR       the build (default build)
#   ASAN_BUILD_DIR  the sanitizer build (default <build>-asan)
# The builds compile through ccache when it is installed; CCACHE_DISABLE=1
# turns it off.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)

# The Windows library, cross-built: its export check and its tests under wine.
BUILD_DIR=$build bash "$root/scripts/windows.sh"

# The sanitizers report lines and routines: line tables (-g1) serve them and
# compile faster than full debugging information.
asan=${ASAN_BUILD_DIR:-$build-asan}
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DMEVLON_SANITIZE=ON \
  -DMEVLON_BENCH=OFF -DMEVLON_TEST_EACH=OFF >/dev/null
cmake --build "$asan" -j "$jobs"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 1800)

# Bounded fuzz runs: the open of corrupted databases, the flash exports.
BUILD_DIR=$build bash "$root/scripts/fuzz.sh"
