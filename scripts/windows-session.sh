#!/usr/bin/env bash
# One session of the client of tests/windows/client on a fresh copy of the
# sample, once on Linux and once under Windows, at the same path: the two
# print the same, and leave the same database files: equal byte for byte,
# except that a stored double may differ by a few units in the last place,
# 16 at most (the session flashes and reads computed properties, which the
# C run-times' exp, log and pow give to the last bit differently), as the
# build's mevlon_dbcompare tells.
#
#   windows-session.sh BUILD WORK WINE CLIENT.exe LIBRARY.dll
#
# BUILD is the Linux build (its client, library, comparison tool and
# sample), WORK a scratch folder; WINE runs the Windows client (wine64, or
# wine for a 32-bit one).
set -euo pipefail
build=$1 work=$2
shift 2
session() {  # output file, then the client's command without its database
  rm -rf "$work/db" && mkdir -p "$work" && cp -r "$build/samples/gasplant" "$work/db"
  "${@:2}" "$work/db/GASPLANT" "$work/db/novrk" | tr -d '\r' >"$1"
}
session "$work/linux.out" "$build/mevlon_winclient" "$build/libmevlon511.so"
for ext in nv1 nv2 nv3; do cp "$work/db/GASPLANT.$ext" "$work/linux.$ext"; done
session "$work/windows.out" "$@"
diff -u "$work/linux.out" "$work/windows.out"
for ext in nv1 nv2 nv3; do "$build/mevlon_dbcompare" "$work/linux.$ext" "$work/db/GASPLANT.$ext"; done
cat "$work/windows.out"
echo "the Windows client ($(basename "$2")) printed what the Linux client printed and wrote the same database" \
  "(stored doubles within 16 units in the last place)"
