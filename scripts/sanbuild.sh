#!/usr/bin/env bash
# Configures the sanitizer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, line tables only) in <build>-asan (or
# $ASAN_BUILD_DIR) and builds the targets named as arguments, or everything:
# the library (with the fuzzer's coverage as well), the test programs, the
# tools, the clients and the fuzz targets.
#
#   BUILD_DIR       the normal build (default build)
#   ASAN_BUILD_DIR  the sanitizer build (default <build>-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" clang libclang-rt-14-dev
asan=${ASAN_BUILD_DIR:-${BUILD_DIR:-$root/build}-asan}
# A folder configured for another compiler is configured anew.
if [ -f "$asan/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$asan/CMakeCache.txt"; then
  rm -rf "$asan"
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DMEVLON_SANITIZE=ON -DMEVLON_FUZZ=ON -DMEVLON_BENCH=OFF -DMEVLON_TEST_EACH=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$asan" -j "$(nproc)" "${targets[@]}"
