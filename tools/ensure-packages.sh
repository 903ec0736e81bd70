#!/bin/sh
# Makes sure Debian packages are installed: installs the missing ones with
# apt-get when run as root, otherwise prints the commands to run, in the
# order and with the flags root's install uses.
#
#   tools/ensure-packages.sh [PACKAGE...]
#       [--runtimes (--optional WHAT | --for COMMAND) PACKAGE:ARCH...]
#
# The PACKAGEs are the system's own: one missing stops (exit 1). The
# PACKAGE:ARCHs (libc6:armhf) are another architecture's, installed after
# them beside the system's own (multiarch): their architecture is added to
# dpkg's first, and each is installed in the version of the system's own
# package of that name (multiarch wants them equal), so the system's libc
# is never upgraded on the way; one apt-get install for each architecture,
# without recommendations. A version the apt sources do not hold is told on
# one line: with --optional, that WHAT is skipped, and the rest goes on
# (exit 0); with --for, to run COMMAND again once the sources hold it
# (exit 1).
#
# Another architecture is added only after the system's own packages are
# in, and removed again where nothing of it could be installed: wine64
# recommends wine32, and with another architecture added apt takes
# wine32:ARCH for it, whose loader then stands in wine's place. Where one
# is added already, its wine32 is kept out of the install.
own="" foreign="" optional="" command=""
while [ $# -gt 0 ]; do
  case $1 in
    --runtimes) shift; break ;;
    *) own="$own $1"; shift ;;
  esac
done
while [ $# -gt 0 ]; do
  case $1 in
    --optional) optional=$2; shift 2 ;;
    --for) command=$2; shift 2 ;;
    *) foreign="$foreign $1"; shift ;;
  esac
done
own_arch=$(dpkg --print-architecture)
installed() {
  # A package removed but not purged is still known to dpkg: only the
  # "installed" state counts.
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}
missing_own=""
for pkg in $own; do
  installed "$pkg" || missing_own="$missing_own $pkg"
done
missing=""
for pkg in $foreign; do
  installed "$pkg" || missing="$missing $pkg"
done
[ -z "$missing_own$missing" ] && exit 0

# The system's own packages to install, with wine32 of every architecture
# added already kept out (a trailing "-").
own_wanted=$missing_own
case " $missing_own " in *" wine64 "*)
  for arch in $(dpkg --print-foreign-architectures); do
    installed "wine32:$arch" || own_wanted="$own_wanted wine32:$arch-"
  done ;;
esac
arches=$(for pkg in $missing; do echo "${pkg#*:}"; done | sort -u)
added_already() { dpkg --print-foreign-architectures | grep -qx "$1"; }
pinned() {  # the missing packages of ARCH, each =VERSION
  for pkg in $missing; do
    [ "${pkg#*:}" = "$1" ] || continue
    version=$(dpkg-query -W -f='${Version}' "${pkg%%:*}:$own_arch" 2>/dev/null)
    echo "$pkg${version:+=$version}"
  done
}
# A skipped part is told on standard output, a stop on standard error.
tell() { if [ -n "$optional" ]; then echo "$*"; else echo "$*" >&2; fi; }

if [ "$(id -u)" != 0 ]; then
  if [ -n "$missing_own" ]; then
    echo "These Debian packages are needed:$missing_own" >&2
    echo "Install them with: sudo apt-get install$own_wanted" >&2
  fi
  if [ -n "$missing" ]; then
    [ -n "$missing_own" ] && tell "and then, as a step of its own:"
    for arch in $arches; do
      added_already "$arch" || tell "sudo dpkg --add-architecture $arch"
    done
    for arch in $arches; do
      added_already "$arch" || { tell "sudo apt-get update"; break; }
    done
    tell "sudo apt-get install --no-install-recommends" \
      $(for arch in $arches; do pinned "$arch"; done)
    if [ -n "$optional" ]; then
      tell "(until then: $optional)"
    fi
  fi
  [ -n "$missing_own" ] && exit 1
  [ -n "$missing" ] && [ -z "$optional" ] && exit 1
  exit 0
fi

log=$(mktemp /tmp/vgl-apt.XXXXXX)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
install_flags="-y -o DPkg::Lock::Timeout=900"

if [ -n "$missing_own" ]; then
  echo "Installing$missing_own ..."
  # A first failure is tried again once after apt-get update (the lists may
  # be old, or not there at all on a fresh machine).
  apt-get install $install_flags $own_wanted >"$log" 2>&1 ||
    { apt-get update >>"$log" 2>&1 &&
      apt-get install $install_flags $own_wanted >>"$log" 2>&1; } ||
    { tail -n 20 "$log" >&2
      echo "Could not install:$missing_own (apt-get install failed, above)" >&2
      exit 1; }
fi
[ -z "$missing" ] && exit 0

# The sources hold PACKAGE:ARCH=VERSION.
held() {
  apt-cache madison "${1%%=*}" 2>/dev/null |
    awk -F'|' -v v="${1#*=}" '{ gsub(/ /, "", $2) } $2 == v { found = 1 }
      END { exit !found }'
}
added=""
for arch in $arches; do
  if ! added_already "$arch"; then
    dpkg --add-architecture "$arch" && added="$added $arch"
  fi
done
if [ -n "$added" ]; then
  apt-get update >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; echo "apt-get update failed" >&2; exit 1; }
fi
status=0
for arch in $arches; do
  wanted=$(pinned "$arch")
  have=yes
  for pkg in $wanted; do
    held "$pkg" && continue
    if [ -n "$optional" ]; then
      echo "${pkg%%=*} ${pkg#*=} is missing from the apt sources: $optional"
    else
      echo "${pkg%%=*} ${pkg#*=} is missing from the apt sources; once they" \
        "hold it, run ${command:-this} again" >&2
      status=1
    fi
    have=""
    break
  done
  if [ -n "$have" ]; then
    echo "Installing" $wanted "..."
    if ! apt-get install $install_flags --no-install-recommends $wanted \
        >"$log" 2>&1; then
      have=""
      tail -n 20 "$log" >&2
      if [ -n "$optional" ]; then
        echo "Could not install" $wanted "(above): $optional"
      else
        echo "Could not install" $wanted "(apt-get install failed, above)" >&2
        status=1
      fi
    fi
  fi
  if [ -z "$have" ]; then
    case " $added " in *" $arch "*)
      # dpkg refuses where a package of the architecture is installed.
      dpkg --remove-architecture "$arch" 2>/dev/null ;;
    esac
  fi
done
exit $status
