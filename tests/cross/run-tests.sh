#!/bin/sh
# A cross build's tests under qemu-user: builds the sources for ARCH (a
# toolchain file in cmake/) into BUILD, runs the whole suite there through
# CTest (every built program under the emulator the toolchain names), then
# the ten nights of the demo with the cross-built programs and with the
# native ones, under one fixed clock: what they print and every file they
# leave must be the same, byte for byte. The build is linked with the
# loader of the cross compiler's own runtimes (/usr/TRIPLET/lib, from its
# packages of architecture "all") and an RPATH there: qemu finds the
# loader, and the loader the libraries, with no -L and no multiarch
# runtime. An RPATH, not a RUNPATH (--disable-new-dtags): a RUNPATH is
# searched only for the program's own libraries, and libstdc++'s libm
# would be looked for where the multiarch libc6 puts it. (Starting that loader by hand instead would make /proc/self/exe
# the loader, by which the tests find the built programs.)
#   tests/cross/run-tests.sh <arch> <build dir> <native build dir> [jobs]
set -eu
arch=$1
build=$2
native=$(cd "$3" && pwd)
jobs=${4:-4}
src=$(cd "$(dirname "$0")/../.." && pwd)

toolchain=$src/cmake/$arch.cmake
setting() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$toolchain"; }
runtime=$(setting CMAKE_FIND_ROOT_PATH)/lib
loader=$runtime/$(setting VGL_CROSS_LOADER)
[ -f "$loader" ] ||
  { echo "$arch: $loader is not there (the cross compiler's runtime)"; exit 1; }
link="-Wl,--dynamic-linker=$loader -Wl,--disable-new-dtags -Wl,-rpath,$runtime"
# A Release build: -O2, as the native test build, without its debugging
# information, which would take a third of the compiling.
cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS="$link" >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null
build=$(cd "$build" && pwd)
emulator=$(setting CMAKE_CROSSCOMPILING_EMULATOR)
# Every library a program loads is the cross compiler's (a multiarch
# runtime, where installed, would otherwise stand in for a missing one).
libraries=$($emulator -E LD_TRACE_LOADED_OBJECTS=1 "$build/bin/vigilorn")
if echo "$libraries" | grep '=>' | grep -v "=> $runtime/"; then
  echo "$arch: the programs load libraries from elsewhere than $runtime"
  exit 1
fi
(cd "$build" && ctest --output-on-failure -j"$jobs")

# The demo's programs: each a script that starts the cross-built one under
# the emulator (libfaketime goes into qemu, not into the program).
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
