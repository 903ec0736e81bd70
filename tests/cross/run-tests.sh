#!/bin/sh
# A cross build's tests under qemu-user: builds the sources for ARCH (a
# toolchain file in cmake/) into BUILD, runs the whole suite there through
# CTest (every built program under the emulator the toolchain names), then
# the ten nights of the demo with the cross-built programs and with the
# native ones, under one fixed clock: what they print and every file they
# leave must be the same, byte for byte.
#   tests/cross/run-tests.sh <arch> <build dir> <native build dir> [jobs]
set -eu
arch=$1
build=$2
native=$(cd "$3" && pwd)
jobs=${4:-4}
src=$(cd "$(dirname "$0")/../.." && pwd)

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/$arch.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
build=$(cd "$build" && pwd)
(cd "$build" && ctest --output-on-failure -j"$jobs")

# The demo's programs: each a script that starts the cross-built one under
# the emulator (libfaketime goes into qemu, not into the program).
emulator=$(sed -n 's/^set(CMAKE_CROSSCOMPILING_EMULATOR \(.*\))$/\1/p' \
  "$src/cmake/$arch.cmake")
work=$(mktemp -d /tmp/vgl-cross.XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/emulated/bin" "$work/run"
for program in vigilorn vgl_demo_lord; do
  printf '#!/bin/sh\nexec %s %s "$@"\n' "$emulator" "$build/bin/$program" \
    >"$work/emulated/bin/$program"
  chmod +x "$work/emulated/bin/$program"
done
# Both run in one directory, so the paths they print are the same.
night() {
  (cd "$work/run" && "$src/demo/run.sh" "$1" >screen.txt 2>&1) ||
    { cat "$work/run/screen.txt"; echo "$arch: the demo failed with $1"; exit 1; }
  mv "$work/run" "$work/$2"
  mkdir "$work/run"
}
night "$native" native
night "$work/emulated" cross
# The listing of LORD's directory shows the files' times; the rest of the
# screen and every file are compared as they are.
for side in native cross; do
  sed -i '/^  total /d; /^  [-d][rwx-]\{9\} /d' "$work/$side/screen.txt"
done
if ! diff -r "$work/native" "$work/cross" >"$work/diff.txt"; then
  head -n 40 "$work/diff.txt"
  echo "$arch: the ten nights left other output or files than the native build's"
  exit 1
fi
files=$(find "$work/cross/demo/out" -type f | wc -l)
echo "$arch: the ten nights of the demo match the native build's, byte for byte" \
  "(the screen and $files files)"
