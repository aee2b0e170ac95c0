#!/usr/bin/env bash
# The 32-bit Windows client under 32-bit wine: it loads the 32-bit
# mevlon511.dll by the decorated names of its exports (_PAOPEN@24, ...) and
# runs a session on a copy of the sample, which must print what the Linux
# client prints and leave the database the Linux build leaves, byte for byte
# but for stored doubles within 16 units in the last place
# (scripts/windows-session.sh); and a client linked to the import library
# reads the sample through the header's prototypes. The Linux build must be
# built.
#
# wine32 runs natively where the kernel runs 32-bit programs, which a probe
# tells; elsewhere through qemu-i386 (qemu-user-static, with a binfmt entry
# for i386 programs, which the script removes again when it registered it),
# which takes minutes. The wine prefix is created, and its wine server has
# ended, before the first client starts; the clients run one at a time, each
# waiting for the server of the one before to end (clients started together
# on a prefix still being created fail to load kernel32.dll).
#
#   windows32.sh [--native-only]   (--native-only: nothing without a native run)
#   BUILD_DIR  the Linux build (default build); the 32-bit build goes beside it
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
win32=$build-win32
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The probe: a 32-bit program that only exits, with status 0.
mkdir -p "$win32"
cat >"$win32/probe32.c" <<'PROBE'
void _start(void) { __asm__ volatile("movl $1, %eax\n\tmovl $0, %ebx\n\tint $0x80"); }
PROBE
native=0
gcc -m32 -nostdlib -static -fno-pie -no-pie -O1 "$win32/probe32.c" -o "$win32/probe32" 2>/dev/null &&
  "$win32/probe32" 2>/dev/null && native=1
if [ "$native" -eq 1 ]; then
  echo "windows32: the kernel runs 32-bit programs: wine32 runs natively"
elif [ "${1:-}" = "--native-only" ]; then
  echo "windows32: the kernel runs no 32-bit program; the run through qemu-i386 is left to scripts/windows32.sh"
  exit 0
fi

# The 32-bit wine is a package of Debian's i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
need=()
for pkg in g++-mingw-w64-i686-posix wine32:i386 ninja-build cmake; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

cmake --no-warn-unused-cli -S "$root" -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" -DMEVLON_TESTS=OFF >/dev/null
cmake --build "$win32" -j "$(nproc)" --target mevlon511 mevlon_winclient mevlon_linkclient
cmake --build "$build" --target mevlon_winclient mevlon_dbcompare mevlon511 >/dev/null

if [ "$native" -eq 0 ]; then
  echo "windows32: the kernel runs no 32-bit program: wine32 runs through qemu-i386"
  dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q 'install ok installed' ||
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ ! -e "$binfmt/qemu-i386" ]; then
    echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
      $SUDO tee "$binfmt/register" >/dev/null
    # The entry is the machine's: removed when the script ends, however it ends.
    trap 'echo -1 | $SUDO tee "$binfmt/qemu-i386" >/dev/null 2>&1 || true' EXIT
  fi
  # wine32 needs the whole 32-bit address space below its own reservations.
  export QEMU_RESERVED_VA=0xffff0000
fi

export WINEARCH=win32 WINEPREFIX=$win32/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine/wine
wineserver=$(command -v /usr/lib/wine/wineserver32 /usr/lib/wine/wineserver wineserver | head -n 1)
# The prefix first, and its server ended: a client is only started on a
# prefix that is ready.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "windows32: creating the wine prefix $WINEPREFIX"
  "$wine" wineboot --init
fi
"$wineserver" -w
bash "$root/scripts/windows-session.sh" "$build" "$win32/session" "$wine" \
  "$win32/mevlon_winclient.exe" "$win32/mevlon511.dll"
"$wineserver" -w

# The client linked to the import library, on a fresh copy of the sample
# (data/samples/gasplant.json: 13 components, 32 streams, 11 units, the
# first well at 303.57 K).
rm -rf "$win32/linked" && mkdir -p "$win32/linked" && cp -r "$build/samples/gasplant" "$win32/linked/db"
linked=$("$wine" "$win32/mevlon_linkclient.exe" "$win32/linked/db/GASPLANT" "$win32/linked/db/novrk" | tr -d '\r')
"$wineserver" -w
want="mevlon511 5.11: 13 components, 32 streams, 11 units; WELL-01      at 303.57 K (0)"
[ "$linked" = "$want" ] || { echo "the client linked to the import library printed: $linked"; exit 1; }
echo "the client linked to the import library read the sample"
