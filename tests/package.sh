#!/bin/sh
# The Debian package, built from a fresh configuration and looked into.
#   package.sh build SOURCE_DIR DIR CXX  configures SOURCE_DIR into DIR as a
#       packager does (no build type, -DBUILD_TESTING=OFF, GoogleTest out of
#       reach), builds it, checks it built no test and a Release at -O2, and
#       makes the package with CPack
#   package.sh contents DIR VERSION      the package's control fields and files
#   package.sh runs DIR VERSION          the programs, unpacked, are stripped
#                                        and tell their version
# Exits 77 (skipped) where dpkg-deb or dpkg-shlibdeps is not installed.
step=$1
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed (Debian's dpkg and dpkg-dev): no package is built"
    exit 77
  fi
done
programs="vigilorn vglsetup vgledit vglinst vglconv"
fail() { echo "$*"; exit 1; }

case $step in
build)
  src=$2 dir=$3 cxx=$4
  rm -rf "$dir"
  cmake -S "$src" -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$dir.log" 2>&1 ||
    { cat "$dir.log"; fail "configuring with -DBUILD_TESTING=OFF failed"; }
  cmake --build "$dir" -j"$(nproc)" >>"$dir.log" 2>&1 ||
    { cat "$dir.log"; fail "building with -DBUILD_TESTING=OFF failed"; }
  [ -e "$dir/CTestTestfile.cmake" ] && fail "BUILD_TESTING=OFF still has tests"
  [ -e "$dir/test-bin" ] && fail "BUILD_TESTING=OFF built the test-bin/ programs"
  for built in "$dir"/bin/*; do
    case ${built##*/} in
      *test* | harness_demo) fail "BUILD_TESTING=OFF built ${built##*/}" ;;
    esac
  done
  flags=$dir/nightly/CMakeFiles/vigilorn.dir/flags.make
  grep -q '^CXX_FLAGS = -O2 -DNDEBUG ' "$flags" ||
    { grep CXX_FLAGS "$flags"; fail "a build with no type is not Release at -O2"; }
  (cd "$dir" && cpack -G DEB) >>"$dir.log" 2>&1 ||
    { cat "$dir.log"; fail "cpack failed"; }
  ls "$dir"/*.deb
  ;;

contents)
  dir=$2 version=$3
  deb=$dir/vigilorn_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "$deb was not built"
  status=0
  field() { dpkg-deb -f "$deb" "$1"; }
  expect() {  # expect FIELD TEXT: the field is TEXT
    [ "$(field "$1")" = "$2" ] ||
      { echo "$1: \"$(field "$1")\", not \"$2\""; status=1; }
  }
  expect Package vigilorn
  expect Version "$version"
  expect Architecture "$(dpkg --print-architecture)"
  expect Maintainer "Vigilorn maintainers <maintainers@vigilorn.invalid>"
  expect Section games
  for dependency in libc6 libstdc++6; do
    field Depends | tr ',' '\n' | grep -q "^ *$dependency " ||
      { echo "Depends: \"$(field Depends)\" lacks $dependency"; status=1; }
  done
  [ "$(field Description | wc -l)" -ge 3 ] ||
    { echo "Description: no summary and long description"; status=1; }

  listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort)
  wanted=$(
    for p in $programs; do
      echo "./usr/bin/$p"
      echo "./usr/share/man/man1/$p.1.gz"
    done
    for f in README.md copyright contrib/vigilorn.cron \
             contrib/vigilorn.service contrib/vigilorn.timer \
             contrib/vigilorn@.service contrib/vigilorn@.timer; do
      echo "./usr/share/doc/vigilorn/$f"
    done
  )
  wanted=$(echo "$wanted" | sort)
  if [ "$listing" != "$wanted" ]; then
    echo "The package's files are not the programs, pages and documents:"
    echo "$listing" >"$dir/listing.txt"; echo "$wanted" >"$dir/wanted.txt"
    diff "$dir/wanted.txt" "$dir/listing.txt"
    status=1
  fi
  exit $status
  ;;

runs)
  dir=$2 version=$3
  deb=$dir/vigilorn_${version}_$(dpkg --print-architecture).deb
  [ -f "$deb" ] || fail "$deb was not built"
  if ! command -v readelf >/dev/null 2>&1; then
    echo "readelf is not installed (binutils): the package is not unpacked"
    exit 77
  fi
  root=$(mktemp -d) || exit 1
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
  status=0
  for p in $programs; do
    out=$("$root/usr/bin/$p" --version)
    [ "$out" = "Vigilorn $version" ] ||
      { echo "$p --version: \"$out\", not \"Vigilorn $version\""; status=1; }
    if readelf -S "$root/usr/bin/$p" | grep -q -e '\.symtab' -e '\.debug_'; then
      echo "$p is not stripped"; status=1
    fi
  done
  for p in $programs; do
    gzip -t "$root/usr/share/man/man1/$p.1.gz" || status=1
  done
  exit $status
  ;;

*) fail "usage: package.sh build|contents|runs ..." ;;
esac
