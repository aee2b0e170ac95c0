#!/usr/bin/env bash
# The Windows library, built with Debian's mingw-w64 cross compilers and
# tested under wine64, beside the Linux build (which must be built: its
# library, sample database and support file are used):
#   1. installs what is missing: the compilers, wine64, GoogleTest's sources;
#   2. builds the 32-bit mevlon511.dll (build-win32, -O2) and checks its
#      export table: exactly the routines the two headers declare, those of
#      the standard calling convention under their decorated names with the
#      bytes tests/windows/exports.txt lists, the user-added entries (the C
#      convention) under their plain names; and its imports: KERNEL32 and
#      the C run-time only; and links a client of the header's prototypes
#      to its import library;
#   3. builds the 64-bit library, the test programs and the client
#      (build-win64, -O1) and runs the tests under wine64;
#   4. runs the client on the sample under wine64 and on Linux: the same
#      output, and the database the one writes equal to the one the other
#      writes, byte for byte but for stored doubles within 16 units in the
#      last place (scripts/windows-session.sh);
#   5. where the kernel runs 32-bit programs, runs the 32-bit client with the
#      32-bit library under wine32 in the same way (scripts/windows32.sh,
#      which elsewhere runs it through qemu-i386 when called by itself).
#
#   BUILD_DIR  the Linux build (default build); the Windows builds go beside it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
win32=$build-win32
win64=$build-win64

# Without recommended packages: wine64 alone runs console programs.
need=()
for pkg in g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine64 googletest binutils ninja-build cmake; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
wine64=/usr/lib/wine/wine64
export WINEPREFIX=$win64/wineprefix WINEDEBUG=-all

# 2. The 32-bit library and its export table.
cmake --no-warn-unused-cli -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" -DMEVLON_TESTS=OFF >/dev/null
cmake --build "$win32" -j "$(nproc)" --target mevlon511 mevlon_winclient mevlon_linkclient
dll=$win32/mevlon511.dll
objdump -p "$dll" >"$win32/mevlon511.objdump"
exported=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next} t && NF == 0 {t = 0} t {print $3}' \
  "$win32/mevlon511.objdump" | sort)
# What the headers declare, as the build's module-definition file names it.
declared=$(awk '$2 == "=" {print $1}' "$win32/mevlon511.def" | sort)
fail=0
if [ "$exported" != "$declared" ]; then
  echo "mevlon511.dll exports:"; echo "$exported"; echo "the header declares:"; echo "$declared"; fail=1
fi
while read -r name bytes; do
  case "$name" in '#'* | '') continue ;; esac
  # The C convention: the plain name; the standard one: _NAME@BYTES.
  if [ "$bytes" = c ]; then want=$name; else want="_${name}@${bytes}"; fi
  as=$(grep -E "^(_${name}@[0-9]+|${name})\$" <<<"$declared" || true)
  if grep -qx "$want" <<<"$exported"; then
    echo "export $want"
  elif [ -n "$as" ]; then
    echo "$name is exported as $as, not $want"; fail=1
  else
    echo "$name: not declared in include/mevlon511.h or mevlon511_useradd.h (yet)"
  fi
done <"$root/tests/windows/exports.txt"
imports=$(awk '/DLL Name:/ {print tolower($3)}' "$win32/mevlon511.objdump" | sort -u)
for dll_name in $imports; do
  case "$dll_name" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) echo "import $dll_name" ;;
    *) echo "mevlon511.dll imports $dll_name: only KERNEL32 and the C run-time may be"; fail=1 ;;
  esac
done
[ "$fail" -eq 0 ] || { echo "the export check of mevlon511.dll failed"; exit 1; }

# 3. The 64-bit build and its tests under wine64. It is a build for the
# tests: optimised less, it compiles in less time.
cmake --no-warn-unused-cli -S "$root" -B "$win64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" -DMEVLON_HOST_BUILD="$build" >/dev/null
cmake --build "$win64" -j "$(nproc)"
(cd "$win64" && ctest --output-on-failure --timeout 600)

# 4. One session of the client on the sample under wine64 and on Linux.
cmake --build "$build" --target mevlon_winclient mevlon_dbcompare mevlon511 >/dev/null
bash "$root/scripts/windows-session.sh" "$build" "$win64/session" "$wine64" "$win64/mevlon_winclient.exe" \
  "$win64/mevlon511.dll"

# 5. The 32-bit client under wine32, where it runs natively.
bash "$root/scripts/windows32.sh" --native-only
