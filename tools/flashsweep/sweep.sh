#!/usr/bin/env bash
# Runs the flash sweep on two builds side by side (the landed main and a
# change) and lists every request that moved; exit status 1 on a regression
# or a new wrong answer.
#
#   tools/flashsweep/sweep.sh MAINBUILD CHANGEBUILD [OUTDIR]
#
# MAINBUILD and CHANGEBUILD are build folders holding libmevlon511.so; the
# tool of MAINBUILD plans the requests on main's library, runs them on both
# libraries (each on one core, the two at once) and compares the runs.
# OUTDIR (default sweep-out) receives requests.tsv, main.tsv, change.tsv,
# their figures (main.txt, change.txt) and the comparison (compare.txt).
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0"
  exit 2
fi
main=$(cd "$1" && pwd)
change=$(cd "$2" && pwd)
out=${3:-sweep-out}
mkdir -p "$out"
tool=$main/flashsweep
"$tool" plan --lib "$main/libmevlon511.so" --out "$out/requests.tsv"
"$tool" run --lib "$main/libmevlon511.so" "$out/requests.tsv" --out "$out/main.tsv" >"$out/main.txt" &
first=$!
"$tool" run --lib "$change/libmevlon511.so" "$out/requests.tsv" --out "$out/change.tsv" >"$out/change.txt"
wait "$first"
status=0
"$tool" compare "$out/main.tsv" "$out/change.tsv" >"$out/compare.txt" || status=$?
cat "$out/compare.txt"
exit "$status"
