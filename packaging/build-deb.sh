#!/bin/sh
# Builds the Debian package as a packager does, the same bytes on every run
# of the same commit:
#   packaging/build-deb.sh SOURCE_DIR BUILD_DIR [CXX]
# configures SOURCE_DIR afresh into BUILD_DIR (a Release build without the
# tests, the benchmarks or GoogleTest), with the hardening flags of
# dpkg-buildflags (CPPFLAGS, CXXFLAGS and LDFLAGS, bind-now included) and
# the source and build paths mapped out of the programs, and makes the
# package there with CPack. SOURCE_DATE_EPOCH is the time of the last
# commit (unless set, or without git: that of CMakeLists.txt). ARCH names
# the Debian architecture (dpkg --print-architecture when unset); another
# one than the host's is cross-built with cmake/ARCH.cmake.
set -eu
src=$(cd "$1" && pwd)
dir=$2
cxx=${3:-}
for tool in dpkg-buildflags dpkg-shlibdeps cpack; do
  command -v $tool >/dev/null 2>&1 ||
    { echo "build-deb.sh: $tool is not installed (dpkg-dev, cmake)" >&2; exit 1; }
done
ARCH=${ARCH:-$(dpkg --print-architecture)}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null ||
    stat -c %Y "$src/CMakeLists.txt")
fi
export SOURCE_DATE_EPOCH

# Only a build directory of an earlier run (or an empty one) is cleared:
# never the sources or another directory named by mistake.
if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ] && [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "build-deb.sh: $dir is not a build directory; nothing was removed" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
# The flags as debian/rules would get them, for the package's architecture;
# each build's own paths are mapped to "." so that no path of this machine
# is in the programs (nor in the build ID that hashes them).
export DEB_HOST_ARCH="$ARCH" DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { (cd "$src" && dpkg-buildflags --get "$1"); }
maps="-ffile-prefix-map=$src=. -ffile-prefix-map=$dir=."
CXXFLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS) $maps"
LDFLAGS=$(flag LDFLAGS)
export CXXFLAGS LDFLAGS
# Without the tests GoogleTest is not looked for.
set -- -S "$src" -B "$dir" -DBUILD_TESTING=OFF \
  -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE="$ARCH"
[ -n "$cxx" ] && set -- "$@" -DCMAKE_CXX_COMPILER="$cxx"
# Another architecture's package is cross-built with its toolchain file.
if [ "$ARCH" != "$(dpkg --print-architecture)" ]; then
  [ -f "$src/cmake/$ARCH.cmake" ] ||
    { echo "build-deb.sh: no cmake/$ARCH.cmake to cross-build for $ARCH" >&2; exit 1; }
  set -- "$@" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/$ARCH.cmake"
fi
cmake "$@"
cmake --build "$dir" -j"${JOBS:-4}"
(cd "$dir" && cpack -G DEB)
