#!/bin/sh
# The Debian package, built from a fresh configuration and looked into.
#   package.sh build SOURCE_DIR DIR CXX  builds the package into DIR as
#       `make package` does (packaging/build-deb.sh: no build type,
#       -DBUILD_TESTING=OFF, GoogleTest not looked for, dpkg-buildflags'
#       hardening) and checks its configuration warned of nothing and it
#       built no test, no benchmark, and a Release at -O2 with those flags
#   package.sh contents DIR VERSION      the package's control fields and files
#   package.sh runs DIR VERSION          the programs, unpacked, are stripped
#                                        (no .comment either), bound at once,
#                                        and tell their version
#   package.sh lintian DIR VERSION       lintian -EIL +pedantic finds nothing
#                                        (but what the package overrides)
#   package.sh reproducible SOURCE_DIR DIR CXX  a second build in another
#                                        fresh directory gives the same bytes
# Exits 77 (skipped) where dpkg-deb, dpkg-shlibdeps (or lintian, for its
# step) is not installed. ARCH names another architecture's package, which
# build-deb.sh cross-builds, and whose programs run under VGL_EMULATOR;
# each step exits 77 where that architecture's multiarch runtimes are not
# installed (dpkg-shlibdeps reads the dependencies from them, the programs
# run on them).
step=$1
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed (Debian's dpkg and dpkg-dev): no package is built"
    exit 77
  fi
done
if [ -n "${ARCH:-}" ] && [ "$ARCH" != "$(dpkg --print-architecture)" ]; then
  for runtime in libc6:$ARCH libstdc++6:$ARCH; do
    state=$(dpkg-query -W -f='${db:Status-Status}' "$runtime" 2>/dev/null)
    if [ "$state" != installed ]; then
      echo "$runtime is not installed (make deps installs it where the apt" \
        "sources hold the system's version): the $ARCH package is not checked"
      exit 77
    fi
  done
fi
programs="vigilorn vglsetup vgledit vglinst vglconv"
fail() { echo "$*"; exit 1; }
# The package's architecture (ARCH, or this host's), and its file name.
deb_arch() { echo "${ARCH:-$(dpkg --print-architecture)}"; }
deb_of() { echo "$1/vigilorn_$2_$(deb_arch).deb"; }

case $step in
build)
  src=$2 dir=$3 cxx=$4
  "$src/packaging/build-deb.sh" "$src" "$dir" "$cxx" >"$dir.log" 2>&1 ||
    { cat "$dir.log"; fail "packaging/build-deb.sh failed"; }
  # A packager's configuration draws no warning (an option the sources do
  # not know, a deprecated call).
  if grep -q 'CMake Warning' "$dir.log"; then
    sed -n '/CMake Warning/,/^$/p' "$dir.log"
    fail "the package's configuration warns"
  fi
  [ -e "$dir/CTestTestfile.cmake" ] && fail "BUILD_TESTING=OFF still has tests"
  [ -e "$dir/test-bin" ] && fail "BUILD_TESTING=OFF built the test-bin/ programs"
  for built in "$dir"/bin/*; do
    case ${built##*/} in
      *test* | harness_demo) fail "BUILD_TESTING=OFF built ${built##*/}" ;;
      night_* | nightly_bench) fail "the package's build built the benchmark ${built##*/}" ;;
    esac
  done
  flags=$dir/nightly/CMakeFiles/vigilorn.dir/flags.make
  for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong "-O2 -DNDEBUG" \
              "-ffile-prefix-map=$src=\."; do
    grep '^CXX_FLAGS = ' "$flags" | grep -q -e "$flag" ||
      { grep CXX_FLAGS "$flags"; fail "the programs are not built with $flag"; }
  done
  link=$dir/nightly/CMakeFiles/vigilorn.dir/link.txt
  grep -q -e '-Wl,-z,now' "$link" ||
    { cat "$link"; fail "the programs are not linked with -z now"; }
  ls "$dir"/*.deb
  ;;

contents)
  dir=$2 version=$3
  deb=$(deb_of "$dir" "$version")
  [ -f "$deb" ] || fail "$deb was not built"
  status=0
  field() { dpkg-deb -f "$deb" "$1"; }
  expect() {  # expect FIELD TEXT: the field is TEXT
    [ "$(field "$1")" = "$2" ] ||
      { echo "$1: \"$(field "$1")\", not \"$2\""; status=1; }
  }
  expect Package vigilorn
  expect Version "$version"
  expect Architecture "$(deb_arch)"
  expect Maintainer "Vigilorn maintainers <maintainers@vigilorn.invalid>"
  expect Section utils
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
    for f in README.md.gz changelog.gz copyright contrib/vigilorn.cron \
             contrib/vigilorn.service contrib/vigilorn.timer \
             contrib/vigilorn@.service contrib/vigilorn@.timer; do
      echo "./usr/share/doc/vigilorn/$f"
    done
    echo ./usr/share/lintian/overrides/vigilorn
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
  deb=$(deb_of "$dir" "$version")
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
    out=$(${VGL_EMULATOR:-} "$root/usr/bin/$p" --version)
    [ "$out" = "$p (Vigilorn) $version" ] ||
      { echo "$p --version: \"$out\", not \"$p (Vigilorn) $version\""; status=1; }
    if readelf -S "$root/usr/bin/$p" |
        grep -q -e '\.symtab' -e '\.debug_' -e '\.comment'; then
      echo "$p is not stripped (symbols, debugging or .comment)"; status=1
    fi
    readelf -d "$root/usr/bin/$p" | grep -q 'FLAGS.*BIND_NOW' ||
      { echo "$p is not bound at once (-z now)"; status=1; }
  done
  for p in $programs; do
    gzip -t "$root/usr/share/man/man1/$p.1.gz" || status=1
  done
  # The changelog's latest entry is this version's.
  top=$(gzip -dc "$root/usr/share/doc/vigilorn/changelog.gz" | sed -n 1p)
  [ "$top" = "vigilorn ($version) unstable; urgency=medium" ] ||
    { echo "changelog.gz begins \"$top\", not version $version"; status=1; }
  exit $status
  ;;

lintian)
  dir=$2 version=$3
  deb=$(deb_of "$dir" "$version")
  [ -f "$deb" ] || fail "$deb was not built"
  if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed: the package is not checked"
    exit 77
  fi
  # Every tag of every level fails, and so does an override that no longer
  # matches a tag; the overridden ones are shown, with their reasons.
  lintian -EIL +pedantic --show-overrides \
    --fail-on error,warning,info,pedantic "$deb" 2>&1 |
    grep -v 'running with root privileges' >"$dir/lintian.txt"
  cat "$dir/lintian.txt"
  grep -v -e '^O: ' -e '^N: ' "$dir/lintian.txt" | grep -q . &&
    fail "lintian has tags for the package"
  echo "lintian: clean"
  ;;

reproducible)
  src=$2 dir=$3 cxx=$4 version=$5
  again=$dir-again
  "$src/packaging/build-deb.sh" "$src" "$again" "$cxx" >"$again.log" 2>&1 ||
    { cat "$again.log"; fail "the second packaging/build-deb.sh failed"; }
  first=$(deb_of "$dir" "$version") second=$(deb_of "$again" "$version")
  if ! cmp "$first" "$second"; then
    mkdir -p "$again/x1" "$again/x2"
    dpkg-deb -R "$first" "$again/x1" && dpkg-deb -R "$second" "$again/x2"
    diff -r "$again/x1" "$again/x2"
    fail "two builds in fresh directories gave different packages"
  fi
  rm -rf "$again" "$again.log"
  echo "reproducible: the same bytes from $dir and $again"
  ;;

*) fail "usage: package.sh build|contents|runs|lintian|reproducible ..." ;;
esac
