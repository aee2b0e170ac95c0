#!/usr/bin/env bash
# Builds the library and runs the example client. Without arguments it opens
# a copy of the sample database (the open writes into a database, so the
# build's sample stays as it was written) and prints it in English units;
# with arguments they are passed to the client as they stand, e.g.
#   scripts/demo.sh build/samples/gasplant/GASPLANT --uom 5 --json
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
if [ $# -eq 0 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$build/samples/gasplant" "$work/"
  "$build/mevlon_client" "$work/gasplant/GASPLANT"
else
  "$build/mevlon_client" "$@"
fi
