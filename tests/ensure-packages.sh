#!/bin/sh
# tools/ensure-packages.sh against stand-ins of dpkg, dpkg-query, apt-get,
# apt-cache and id (on PATH, before the real ones) that keep their state in
# files and write every call that changes something to a log: what it
# installs, in what order, with which flags, and what it tells.
#   tests/ensure-packages.sh SOURCE_DIR
src=$1
tool=$src/tools/ensure-packages.sh
work=$(mktemp -d /tmp/vgl-ensure.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
fake=$work/state
mkdir -p "$work/bin"

# The state: installed (one package a line, PACKAGE or PACKAGE:ARCH),
# versions (PACKAGE VERSION of the system's own), arches (the foreign
# ones), held (PACKAGE:ARCH VERSION that the sources hold), uid; log.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
format=$2 pkg=$3
case $format in
  *Status*) grep -qx "$pkg" "$FAKE/installed" && printf installed ;;
  *Version*)
    awk -v p="${pkg%%:*}" '$1 == p { printf "%s", $2 }' "$FAKE/versions" ;;
esac
exit 0
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$FAKE/arches" ;;
  --add-architecture)
    echo "dpkg $*" >>"$FAKE/log"
    echo "$2" >>"$FAKE/arches" ;;
  --remove-architecture)
    echo "dpkg $*" >>"$FAKE/log"
    grep -q ":$2\$" "$FAKE/installed" && exit 2
    grep -vx "$2" "$FAKE/arches" >"$FAKE/arches.new"
    mv "$FAKE/arches.new" "$FAKE/arches" ;;
esac
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$FAKE/log"
[ "$1" = install ] || exit 0
shift
for arg in "$@"; do
  case $arg in
    -o) skip=yes ;;
    -*) ;;
    *-) ;;
    *) if [ -n "${skip:-}" ]; then skip=""
       else echo "${arg%%=*}" >>"$FAKE/installed"; fi ;;
  esac
done
EOF
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
awk -v p="$2" '$1 == p { print p " | " $2 " | http://deb.example/debian" }' \
  "$FAKE/held"
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
cat "$FAKE/uid"
EOF
chmod +x "$work/bin/"*
export FAKE="$fake" PATH="$work/bin:$PATH"

status=0
# state INSTALLED ARCHES UID: a fresh state (the sources hold every
# runtime in the system's version but libc6:s390x, held in an older one).
state() {
  rm -rf "$fake"; mkdir "$fake"
  : >"$fake/installed"; for pkg in $1; do echo "$pkg" >>"$fake/installed"; done
  : >"$fake/arches"; for arch in $2; do echo "$arch" >>"$fake/arches"; done
  echo "$3" >"$fake/uid"
  printf 'libc6 2.36-9+deb12u15\nlibstdc++6 12.2.0-14\n' >"$fake/versions"
  printf '%s\n' "libc6:armhf 2.36-9+deb12u15" "libstdc++6:armhf 12.2.0-14" \
    "libc6:s390x 2.36-9+deb12u14" "libstdc++6:s390x 12.2.0-14" >"$fake/held"
  : >"$fake/log"
}
# check NAME EXIT WANTED_LOG WANTED_OUTPUT ARGS...: one run, its exit, its
# log and what it printed (standard output and error together).
check() {
  name=$1 want_exit=$2 want_log=$3 want_out=$4
  shift 4
  out=$("$tool" "$@" 2>&1)
  got=$?
  if [ $got != "$want_exit" ]; then
    echo "$name: exit $got, not $want_exit"; echo "$out"; status=1
  fi
  if [ "$(cat "$fake/log")" != "$want_log" ]; then
    echo "$name: the calls were"; cat "$fake/log"
    echo "$name: not"; echo "$want_log"; status=1
  fi
  if [ "$out" != "$want_out" ]; then
    echo "$name: it printed"; echo "$out"
    echo "$name: not"; echo "$want_out"; status=1
  fi
}
flags="-y -o DPkg::Lock::Timeout=900"
runtimes="libc6:armhf libstdc++6:armhf libc6:s390x libstdc++6:s390x"
why="the cross tests are skipped"

# A fresh machine, as root: the system's packages first, before any other
# architecture is added (so no wine32 of one can answer wine64's
# recommendation); then armhf's runtimes in the system's versions, without
# recommendations; s390x's version is not held: told, its architecture
# removed again, and the rest goes on.
state "" "" 0
check "fresh, as root" 0 "apt-get install $flags g++ wine64
dpkg --add-architecture armhf
dpkg --add-architecture s390x
apt-get update
apt-get install $flags --no-install-recommends libc6:armhf=2.36-9+deb12u15 libstdc++6:armhf=12.2.0-14
dpkg --remove-architecture s390x" "Installing g++ wine64 ...
Installing libc6:armhf=2.36-9+deb12u15 libstdc++6:armhf=12.2.0-14 ...
libc6:s390x 2.36-9+deb12u15 is missing from the apt sources: the cross tests are skipped" \
  g++ wine64 --runtimes --optional "$why" $runtimes
[ "$(cat "$fake/arches")" = armhf ] ||
  { echo "fresh, as root: the architectures left are $(cat "$fake/arches")"; status=1; }

# Everything there: nothing is called, nothing printed.
state "g++ wine64 libc6:armhf libstdc++6:armhf" "armhf" 0
check "all installed" 0 "" "" g++ wine64 --runtimes --optional "$why" \
  libc6:armhf libstdc++6:armhf

# Another architecture added already: its wine32 is kept out, and the
# architecture stays.
state "g++ libc6:armhf libstdc++6:armhf" "armhf" 0
check "armhf added already" 0 "apt-get install $flags wine64 wine32:armhf-" \
  "Installing wine64 ..." g++ wine64 --runtimes --optional "$why" \
  libc6:armhf libstdc++6:armhf

# A package's build needs the runtimes: a version not held stops it, with
# the command to run again.
state "g++" "" 0
check "needed, not held" 1 "dpkg --add-architecture s390x
apt-get update
dpkg --remove-architecture s390x" "libc6:s390x 2.36-9+deb12u15 is missing from the apt sources; once they hold it, run make package ARCH=s390x again" \
  g++ --runtimes --for "make package ARCH=s390x" libc6:s390x libstdc++6:s390x

# Not root: nothing is called; the commands to run are printed, in order.
state "g++" "" 1000
check "not root" 1 "" "These Debian packages are needed: cmake wine64
Install them with: sudo apt-get install cmake wine64
and then, as a step of its own:
sudo dpkg --add-architecture armhf
sudo dpkg --add-architecture s390x
sudo apt-get update
sudo apt-get install --no-install-recommends libc6:armhf=2.36-9+deb12u15 libstdc++6:armhf=12.2.0-14 libc6:s390x=2.36-9+deb12u15 libstdc++6:s390x=12.2.0-14
(until then: the cross tests are skipped)" \
  g++ cmake wine64 --runtimes --optional "$why" $runtimes
# Only the optional step missing: printed, and the rest goes on.
state "g++" "armhf" 1000
check "not root, runtimes only" 0 "" "sudo apt-get install --no-install-recommends libc6:armhf=2.36-9+deb12u15
(until then: the cross tests are skipped)" \
  g++ --runtimes --optional "$why" libc6:armhf
[ $status = 0 ] && echo "ensure-packages: every case as wanted"
exit $status
