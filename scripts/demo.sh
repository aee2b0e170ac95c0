#!/usr/bin/env bash
# Builds the library and runs the example client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
"$build/mevlon_client" "$@"
