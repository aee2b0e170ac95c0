#!/usr/bin/env bash
# Configures the build in build/ (or $BUILD_DIR) and builds the targets
# named as arguments, or everything.
#
#   MEVLON_TEST_PROGRAMS  OFF: without the test programs (default ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
build=${BUILD_DIR:-$root/build}
# Line tables only (what a backtrace, a profile or a report names): full
# debug information took a fifth of each file's compile.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DMEVLON_TEST_PROGRAMS="${MEVLON_TEST_PROGRAMS:-ON}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
