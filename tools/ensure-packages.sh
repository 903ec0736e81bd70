#!/bin/sh
# Makes sure Debian packages are installed: installs the missing ones with
# apt-get when run as root, otherwise names them in the commands to run
# (the same commands, with the same flags, that root would have run).
#
#   tools/ensure-packages.sh PACKAGE...
#       the system's own packages: a missing one stops (exit 1).
#   tools/ensure-packages.sh --runtimes [--optional WHAT | --for COMMAND]
#                            PACKAGE:ARCH...
#       another architecture's packages (libc6:armhf), installed beside the
#       system's own (multiarch): their architecture is added to dpkg's
#       first, and each is installed in the version of the system's own
#       package of that name (multiarch wants them equal), so the system's
#       libc is never upgraded on the way; one apt-get install for each
#       architecture, without recommendations. A version the apt sources do
#       not hold is told on one line; with --optional that line says WHAT is
#       skipped and the exit is 0 (the rest goes on), otherwise the exit is
#       1 and the line says to run COMMAND again once the sources hold it.
# An architecture added here of which nothing could be installed is
# removed again, so that no later install takes another architecture's
# package for one of this system's (wine64 recommends wine32, and an
# architecture added makes wine32:ARCH an answer: its loader would take
# wine's place).
runtimes="" optional="" command=""
while :; do
  case ${1:-} in
    --runtimes) runtimes=yes; shift ;;
    --optional) optional=$2; shift 2 ;;
    --for) command=$2; shift 2 ;;
    *) break ;;
  esac
done
own_arch=$(dpkg --print-architecture)
installed() {
  # A package removed but not purged is still known to dpkg: only the
  # "installed" state counts.
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}
missing=""
for pkg in "$@"; do
  installed "$pkg" || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
[ "$(id -u)" = 0 ] && root=yes || root=""
sudo=""
[ -z "$root" ] && sudo="sudo "
log=$(mktemp /tmp/vgl-apt.XXXXXX)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
install_flags="-y -o DPkg::Lock::Timeout=900"

# Runs apt-get install with its output in the log; a first failure is tried
# again once after apt-get update (the lists may be old, or not there at
# all on a fresh machine).
apt_install() {
  apt-get install $install_flags "$@" >"$log" 2>&1 && return 0
  apt-get update >>"$log" 2>&1 && apt-get install $install_flags "$@" >>"$log" 2>&1
}

if [ -z "$runtimes" ]; then
  # The system's own packages. Where another architecture is added to
  # dpkg's already, its wine32 is kept out: wine64 recommends wine32.
  wanted=$missing
  for arch in $(dpkg --print-foreign-architectures); do
    case " $missing " in *" wine64 "*)
      installed "wine32:$arch" || wanted="$wanted wine32:$arch-" ;;
    esac
  done
  if [ -z "$root" ]; then
    echo "These Debian packages are needed:$missing" >&2
    echo "Install them with: sudo apt-get install$wanted" >&2
    exit 1
  fi
  echo "Installing$missing ..."
  apt_install $wanted || {
    tail -n 20 "$log" >&2
    echo "Could not install:$missing (apt-get install failed, above)" >&2
    exit 1
  }
  exit 0
fi

# Another architecture's packages, one architecture at a time.
arches=$(for pkg in $missing; do echo "${pkg#*:}"; done | sort -u)
version_of() { dpkg-query -W -f='${Version}' "${1%%:*}:$own_arch" 2>/dev/null; }
pinned() {  # the packages of ARCH that are missing, each =VERSION
  for pkg in $missing; do
    [ "${pkg#*:}" = "$1" ] || continue
    version=$(version_of "$pkg")
    echo "$pkg${version:+=$version}"
  done
}
# The apt sources hold PACKAGE:ARCH=VERSION (once ARCH is added).
held() {
  apt-cache madison "${1%%=*}" 2>/dev/null |
    awk -F'|' -v v="${1#*=}" '{ gsub(/ /, "", $2) } $2 == v { found = 1 }
      END { exit !found }'
}
status=0
tell_missing() {  # tell_missing PACKAGE:ARCH=VERSION
  if [ -n "$optional" ]; then
    echo "${1%%=*} ${1#*=} is missing from the apt sources: $optional"
  else
    echo "${1%%=*} ${1#*=} is missing from the apt sources; once they hold it," \
      "run ${command:-this} again" >&2
    status=1
  fi
}

if [ -z "$root" ]; then
  for arch in $arches; do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      echo "First: sudo dpkg --add-architecture $arch && sudo apt-get update" >&2
    fi
    echo "Install with: sudo apt-get install --no-install-recommends" \
      $(pinned "$arch") >&2
  done
  if [ -n "$optional" ]; then
    echo "(until then: $optional)" >&2
    exit 0
  fi
  exit 1
fi

added=""
for arch in $arches; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    dpkg --add-architecture "$arch" && added="$added $arch"
  fi
done
if [ -n "$added" ]; then
  apt-get update >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; echo "apt-get update failed" >&2; exit 1; }
fi
for arch in $arches; do
  wanted=$(pinned "$arch")
  have=yes
  for pkg in $wanted; do
    held "$pkg" || { tell_missing "$pkg"; have=""; break; }
  done
  if [ -n "$have" ]; then
    echo "Installing" $wanted "..."
    if ! apt-get install $install_flags --no-install-recommends $wanted \
        >"$log" 2>&1; then
      tail -n 20 "$log" >&2
      if [ -n "$optional" ]; then
        echo "Could not install" $wanted "(above): $optional"
      else
        echo "Could not install" $wanted "(apt-get install failed, above)" >&2
        status=1
      fi
    fi
  fi
  case " $added " in *" $arch "*)
    # dpkg refuses where a package of the architecture is installed.
    dpkg --remove-architecture "$arch" 2>/dev/null ;;
  esac
done
exit $status
