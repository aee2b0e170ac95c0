#!/usr/bin/env bash
# Builds the fuzz targets of the database open and of the flash exports
# (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer) in
# the sanitizer build (scripts/sanbuild.sh), and fuzzes each for a bounded
# time, starting from the seed inputs in fuzz/corpus and fuzz/corpus-flash,
# on the databases that the normal build's mkdb writes. Fails on any finding:
# a crash, a hang, a leak, undefined behaviour, too much memory, or a check
# of the target that fails. The inputs of findings are written to
# <asan build>/fuzz-artifacts; the inputs found along the way are kept in
# <asan build>/fuzz-corpus for the next run.
#
#   BUILD_DIR       the normal build (default build)
#   ASAN_BUILD_DIR  the sanitizer build (default <build>-asan)
#   FUZZ_RUNS       inputs of the open to run (default 10000), from a fixed
#                   seed and the committed seed inputs only, so that the run
#                   is repeatable
#   FUZZ_FLASH_RUNS the same for the flash exports (default 1000)
#   FUZZ_SECONDS    fuzz for this long instead, continuing the kept inputs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
normal=${BUILD_DIR:-$root/build}
build=${ASAN_BUILD_DIR:-$normal-asan}
runs=${FUZZ_RUNS:-10000}
flashruns=${FUZZ_FLASH_RUNS:-1000}
seconds=${FUZZ_SECONDS:-}

# The normal build writes the databases.
BUILD_DIR=$normal bash "$root/scripts/build.sh" mkdb
databases=$build/databases
rm -rf "$databases"
mkdir -p "$databases"
for sample in small gasplant; do
  "$normal/mkdb" "$root/data/samples/$sample.json" "$databases" >/dev/null
done
"$normal/mkdb" "$root/fuzz/flashdb.json" "$databases" >/dev/null

BUILD_DIR=$normal ASAN_BUILD_DIR=$build bash "$root/scripts/sanbuild.sh" fuzz_dbopen fuzz_flash

# The database copies live in a folder of their own, in memory where possible
# (the journal's syncs of an update then cost nothing).
shm=/dev/shm; [ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/mevlon-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-corpus" "$build/fuzz-artifacts"
if [ -n "$seconds" ]; then
  budget=(-max_total_time="$seconds")
  corpus=$build/fuzz-corpus
else
  budget=(-runs="$runs" -seed=1)
  corpus=$work/corpus
  mkdir -p "$corpus"
fi
log=$build/fuzz.log
status=0
TMPDIR=$work MEVLON_FUZZ_DATABASES=$databases "$build/fuzz_dbopen" "${budget[@]}" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1 \
  "$corpus" "$root/fuzz/corpus" >"$log" 2>&1 || status=$?
# Every input opens a corrupted database, so the log is full of fatal reports:
# show only the fuzzer's own summary, or the end of the log after a finding.
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzz_dbopen: finding (exit status $status); its input is in $build/fuzz-artifacts, the log in $log" >&2
  exit 1
fi
grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true

# The flash exports on the wet-gas database, from their own seed inputs.
if [ -n "$seconds" ]; then
  budget=(-max_total_time="$seconds")
  corpus=$build/fuzz-corpus-flash
else
  budget=(-runs="$flashruns" -seed=1)
  corpus=$work/corpus-flash
fi
mkdir -p "$corpus"
log=$build/fuzz-flash.log
status=0
TMPDIR=$work MEVLON_FUZZ_DATABASES=$databases "$build/fuzz_flash" "${budget[@]}" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/flash-" -print_final_stats=1 \
  "$corpus" "$root/fuzz/corpus-flash" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzz_flash: finding (exit status $status); its input is in $build/fuzz-artifacts, the log in $log" >&2
  exit 1
fi
grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
