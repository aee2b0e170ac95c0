#!/usr/bin/env bash
# Builds what the demo needs (the library, the example client and the sample
# databases with their support file; no tests or benchmarks) and runs the
# example client. Without arguments it opens a copy of the sample database
# in build/demo (the open writes into a database, so the build's sample
# stays as it was written; the copy and the report file the open wrote
# beside it stay there after the run) and prints it in English units; with
# arguments they are passed to the client as they stand, e.g.
#   scripts/demo.sh build/samples/gasplant/GASPLANT --uom 5 --json
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" mevlon_demo
build=${BUILD_DIR:-$root/build}
if [ $# -eq 0 ]; then
  work="$build/demo"
  rm -rf "$work"
  mkdir -p "$work"
  cp -r "$build/samples/gasplant" "$work/"
  "$build/mevlon_client" "$work/gasplant/GASPLANT"
else
  "$build/mevlon_client" "$@"
fi
