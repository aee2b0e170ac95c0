#!/usr/bin/env bash
# Builds the library, the client, the tests and the benchmarks and runs every
# test, one process per test and then each test program once whole; then
# builds and runs the whole test suite both ways again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the open of
# corrupted databases for a minute.
set -euo pipefail

# Runs every test program of a build once as a whole process, so that state
# that one test leaves behind for the next fails as well.
whole() {
  local t
  for t in "$1"/test_*; do
    if [[ -f $t && -x $t ]]; then
      echo "whole run: $t"
      "$t" --gtest_brief=1
    fi
  done
}

root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600)
whole "$build"

asan=${ASAN_BUILD_DIR:-$build-asan}
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMEVLON_SANITIZE=ON -DMEVLON_BENCH=OFF >/dev/null
cmake --build "$asan" -j "$(nproc)"
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$(nproc)" --timeout 900)
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 whole "$asan"

# A short bounded fuzz run of the open of corrupted databases.
bash "$root/scripts/fuzz.sh"
