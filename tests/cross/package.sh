#!/bin/sh
# A cross build's Debian package, made as tests/package.sh makes the
# native one (a fresh configuration for ARCH, a Release build without the
# tests), then looked into (its control fields for ARCH, its files, what
# lintian finds) and its programs run under qemu-user. Where the
# architecture's multiarch runtimes (which dpkg-shlibdeps and the programs
# need) are not installed, one line says so and nothing is built.
#   tests/cross/package.sh <arch> <dir>
set -eu
arch=$1
dir=$2
src=$(cd "$(dirname "$0")/../.." && pwd)
for runtime in libc6:$arch libstdc++6:$arch; do
  state=$(dpkg-query -W -f='${db:Status-Status}' "$runtime" 2>/dev/null) || :
  if [ "$state" != installed ]; then
    echo "$arch: $runtime is not installed (make deps installs it where the" \
      "apt sources hold the system's version): the $arch package is skipped"
    exit 0
  fi
done
toolchain=$src/cmake/$arch.cmake
setting() { sed -n "s/^set($1 \(.*\))\$/\1/p" "$toolchain"; }
ARCH=$arch
VGL_EMULATOR=$(setting CMAKE_CROSSCOMPILING_EMULATOR)
export ARCH VGL_EMULATOR
version=$(sed -n 's/^project(Vigilorn VERSION \([0-9.]*\) .*/\1/p' \
  "$src/CMakeLists.txt")
mkdir -p "$(dirname "$dir")"
"$src/tests/package.sh" build "$src" "$dir" "$(setting CMAKE_CXX_COMPILER)" \
  >/dev/null
"$src/tests/package.sh" contents "$dir" "$version"
"$src/tests/package.sh" runs "$dir" "$version"
"$src/tests/package.sh" lintian "$dir" "$version" >"$dir.lintian" ||
  { status=$?; cat "$dir.lintian"; [ $status = 77 ] || exit $status; }
deb=$dir/vigilorn_${version}_$arch.deb
echo "$arch: $deb"
dpkg-deb -f "$deb" Package Version Architecture Depends | sed 's/^/  /'
